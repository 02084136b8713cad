#pragma once

#include "host/engine/Engine.h"
#include "host/engine/Trace.h"
#include "host/listview/ListView.h"
#include "host/ui/Button.h"
#include "src/screens/chat/ConversationCellItem.h"
#include "src/screens/chat/ConversationCellView.h"
#include "src/screens/chat/ConversationViewController.h"
#include "src/screens/chat/MessCellItem.h"
#include "src/screens/chat/MessCellView.h"
#include "src/screens/chat/MessageViewController.h"
#include "tests/src/screens/ScreensTestSupport.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace screens_test {

// The app booted as in ScreensTest, with the chat screen at hand: open it for
// a character as the character list does, tap its options and buttons inside
// a frame as a finger would, and read its two lists.
class ChatTest : public ScreensTest {
protected:
    static prankcall::MessageViewController& Chat()
    {
        return *View("MessageView").GetGameObject().GetComponent<prankcall::MessageViewController>();
    }

    static prankcall::ConversationViewController& Conversation() { return *Chat().conversationViewController; }
    static host::ListView& OptionList() { return *Chat().scrollerChatList; }
    static host::ListView& BubbleList() { return *Conversation().scrollerConversation; }

    // The first chat character of the catalogue of that kind.
    static prankcall::SoundConfig Character(prankcall::Player player)
    {
        for (const auto& config : Catalogue(prankcall::SoundType::FAKEMESSAGE)) {
            if (config.player == player) {
                return config;
            }
        }
        throw std::logic_error("no chat character of kind " + prankcall::ToString(player));
    }

    // Init, then the show, as the character list opens the chat.
    static void OpenChat(const prankcall::SoundConfig& config)
    {
        Chat().Init(config, false);
        View("MessageView").Show();
        ASSERT_TRUE(host::Engine::RunUntil([] { return View("MessageView").IsVisible(); }, 120));
    }

    // A tap inside the next frame; false when the control did not take it.
    static bool TapInFrame(host::Selectable& control)
    {
        auto taken = std::make_shared<bool>(false);
        host::Engine::PostToNextFrame([ref = host::Ref<host::Selectable>(&control), taken] {
            if (host::Selectable* live = ref.Get()) {
                *taken = live->Tap();
            }
        });
        host::Engine::Step();
        return *taken;
    }

    // The option items of the built rows, top first.
    static std::vector<prankcall::MessCellItem*> OptionItems()
    {
        std::vector<prankcall::MessCellItem*> items;
        for (host::ListViewCell* cell : OptionList().ActiveCellViews()) {
            for (const auto& item : dynamic_cast<prankcall::MessCellView&>(*cell).rowViews) {
                items.push_back(item.Get());
            }
        }
        return items;
    }

    // Taps the built option row of that id, scrolling it into view first.
    static bool TapOption(int id)
    {
        const auto& options = Chat().Options();
        const auto found = std::find_if(
            options.begin(), options.end(), [id](const prankcall::MessageData& option) { return option.id == id; });
        if (found == options.end()) {
            return false;
        }
        host::ListView& list = OptionList();
        const int row = static_cast<int>(found - options.begin());
        if (list.GetCellViewAtDataIndex(row) == nullptr) {
            list.JumpToDataIndex(row);
        }
        auto* cell = dynamic_cast<prankcall::MessCellView*>(list.GetCellViewAtDataIndex(row));
        return cell != nullptr && TapInFrame(*cell->rowViews.front()->openGunViewButton);
    }

    static std::vector<int> OptionIds()
    {
        std::vector<int> ids;
        for (const auto& option : Chat().Options()) {
            ids.push_back(option.id);
        }
        return ids;
    }

    // The bubble item of the built row of that entry, or null.
    static prankcall::ConversationCellItem* Bubble(int index)
    {
        auto* cell = dynamic_cast<prankcall::ConversationCellView*>(BubbleList().GetCellViewAtDataIndex(index));
        return cell != nullptr ? cell->rowViews.front().Get() : nullptr;
    }

    static int LastEntry() { return static_cast<int>(Conversation().Entries().size()) - 1; }

    // Brings the entry's row into view and returns its item.
    static prankcall::ConversationCellItem& ShownBubble(int index)
    {
        if (Bubble(index) == nullptr) {
            BubbleList().JumpToDataIndex(index);
        }
        prankcall::ConversationCellItem* item = Bubble(index);
        if (item == nullptr) {
            throw std::logic_error("no row for entry " + std::to_string(index));
        }
        return *item;
    }

    // The trace lines of a kind, without the kind.
    static std::vector<std::string> TraceOf(std::string_view kind)
    {
        std::vector<std::string> lines;
        for (const auto& entry : host::Trace::Entries()) {
            if (entry.kind == kind) {
                lines.push_back(entry.text);
            }
        }
        return lines;
    }

    static std::size_t CountOf(const std::vector<std::string>& lines, std::string_view prefix)
    {
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [prefix](const std::string& line) { return line.starts_with(prefix); }));
    }

    // Taps every option from the first and waits for each answer.
    static void AnswerAll()
    {
        while (!Chat().Options().empty()) {
            ASSERT_TRUE(TapOption(Chat().Options().front().id));
            host::Engine::RunFor(prankcall::MessageViewController::REPLY_DELAY + 0.05);
        }
    }
};

} // namespace screens_test
