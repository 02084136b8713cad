#pragma once

#include <memory>

namespace host {

class ListView;
class ListViewCell;

// The data source of a ListView. The list holds its delegate weakly: once the
// delegate is destroyed the list has no rows on its next reload.
class IListViewDelegate {
public:
    IListViewDelegate(const IListViewDelegate&) = delete;
    IListViewDelegate& operator=(const IListViewDelegate&) = delete;

    virtual int GetNumberOfCells(ListView& listView) = 0;
    virtual float GetCellViewSize(ListView& listView, int dataIndex) = 0;
    // Takes a row view from the list (ListView::GetCellView with the row
    // template), fills it for the row and returns it.
    virtual ListViewCell& GetCellView(ListView& listView, int dataIndex, int cellIndex) = 0;

protected:
    IListViewDelegate() = default;
    virtual ~IListViewDelegate() = default;

private:
    friend class ListView;
    std::shared_ptr<const void> _life = std::make_shared<char>(0);
};

} // namespace host
