#pragma once

#include <algorithm>
#include <concepts>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace prankcall {

// List operations that do not keep the order, for lists where order does not matter.
class ListExt {
public:
    // Moves the last element into index, then drops the last position.
    template<class T> static void RemoveBySwap(std::vector<T>& list, int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            throw std::out_of_range("RemoveBySwap: index " + std::to_string(index) + " is outside a list of "
                + std::to_string(list.size()));
        }
        const auto position = static_cast<std::size_t>(index);
        if (position != list.size() - 1) {
            list[position] = std::move(list.back());
        }
        list.pop_back();
    }

    // Removes the first occurrence of item. For a list of int, an int argument
    // is an index.
    template<class T>
    requires(!std::same_as<T, int>) static void RemoveBySwap(std::vector<T>& list, const std::type_identity_t<T>& item)
    {
        RemoveBySwap(list, IndexOrThrow(list, std::find(list.begin(), list.end(), item)));
    }

    // Removes the first element that matches.
    template<class T, class Predicate>
    requires std::predicate<Predicate&, const T&>
    static void RemoveBySwap(std::vector<T>& list, Predicate predicate)
    {
        RemoveBySwap(list, IndexOrThrow(list, std::find_if(list.begin(), list.end(), predicate)));
    }

    // The last element, or the empty value for a missing or empty list.
    template<class T> static T GetLastItem(const std::vector<T>& list) { return list.empty() ? T {} : list.back(); }

    template<class T> static T GetLastItem(const std::vector<T>* list)
    {
        return list == nullptr ? T {} : GetLastItem(*list);
    }

    // Drops the last element; a missing or empty list is left alone.
    template<class T> static void RemoveLast(std::vector<T>& list)
    {
        if (!list.empty()) {
            list.pop_back();
        }
    }

    template<class T> static void RemoveLast(std::vector<T>* list)
    {
        if (list != nullptr) {
            RemoveLast(*list);
        }
    }

private:
    template<class T> static int IndexOrThrow(std::vector<T>& list, typename std::vector<T>::iterator found)
    {
        if (found == list.end()) {
            throw std::out_of_range("RemoveBySwap: no such element in the list");
        }
        return static_cast<int>(found - list.begin());
    }
};

} // namespace prankcall
