#include "app/App.h"
#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/listview/ListView.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/UIView.h"
#include "src/bridge/EditorBridge.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/chat/ConversationCellItem.h"
#include "src/screens/chat/ConversationCellView.h"
#include "src/screens/chat/ConversationViewController.h"
#include "src/screens/chat/MessageViewController.h"
#include "src/ui/SimpleViewController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

using prankcall::ConversationViewController;
using prankcall::MessageViewController;

// The app booted on the desktop stub with the chat screen shown for the
// catalogue's first Santa Claus; removed again when it goes.
class ChatShown {
public:
    ChatShown()
        : _folder(std::filesystem::temp_directory_path() / ("prankcall-chat-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(_folder);
        host::ProcessState::ResetAll();
        host::SaveFile::SetDataFolder(_folder);
        prankcall::InstallApp(prankcall::AppSetup {
            prankcall::DefaultAssetsDir(), [] { return std::make_unique<prankcall::EditorBridge>(); } });
        prankcall::LaunchApp();
        host::Engine::RunFor(4);
        auto views = prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
        _view = views->GetView("MessageView");
        _chat = _view == nullptr ? nullptr : _view->GetGameObject().GetComponent<MessageViewController>();
        if (_chat == nullptr) {
            throw std::logic_error("the chat screen is missing");
        }
        const auto characters
            = prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->GetSoundByType(
                prankcall::SoundType::FAKEMESSAGE);
        for (const auto& config : *characters) {
            if (config.player == prankcall::Player::SantaClaus && config.type == prankcall::SoundType::FAKEMESSAGE) {
                _santa = config;
                break;
            }
        }
        _chat->Init(_santa, false);
        _view->Show();
        host::Engine::RunFor(1);
    }
    ChatShown(const ChatShown&) = delete;
    ChatShown& operator=(const ChatShown&) = delete;
    ~ChatShown()
    {
        host::SaveFile::Drain();
        host::ProcessState::ResetAll();
        std::filesystem::remove_all(_folder);
    }

    ConversationViewController& Conversation() const { return *_chat->conversationViewController; }

    // A new conversation of Santa Claus with every option asked and answered
    // but the last one asked only: 38 bubbles.
    void UpToTheLastAnswer() const
    {
        ConversationViewController& conversation = Conversation();
        conversation.Init(_santa);
        const int options = MessageViewController::MessageCountOf(_santa.player);
        for (int id = 1; id < options; ++id) {
            conversation.OnSendMessage(id);
            conversation.OnGetMessageBot(id);
        }
        conversation.OnSendMessage(options);
        // One frame, so that nothing of the set-up is left pending.
        host::Engine::Step();
        host::Trace::Clear();
    }

private:
    std::filesystem::path _folder;
    host::UIView* _view = nullptr;
    MessageViewController* _chat = nullptr;
    prankcall::SoundConfig _santa;
};

// The last answer of a Santa Claus chat: the rows go back to the pool, the
// answer is added with its sound, vibration and flash, the 39 bubbles are
// measured and the list jumps to the last one.
void BM_LastAnswerOfAFullSantaClausChat(benchmark::State& state)
{
    const ChatShown chat;
    ConversationViewController& conversation = chat.Conversation();
    const int last = MessageViewController::MessageCountOf(prankcall::Player::SantaClaus);
    for (auto _ : state) {
        state.PauseTiming();
        chat.UpToTheLastAnswer();
        state.ResumeTiming();
        conversation.OnGetMessageBot(last);
    }
    if (conversation.Entries().size() != 39) {
        state.SkipWithError("the conversation did not reach 39 bubbles");
    }
    benchmark::DoNotOptimize(conversation.scrollerConversation->ScrollPosition());
}
BENCHMARK(BM_LastAnswerOfAFullSantaClausChat)->Unit(benchmark::kMicrosecond);

// The same measuring reload and jump alone, on the finished 39 bubbles, with
// their rows already built (taken back from the list's pool).
void BM_MeasureAndJumpThirtyNineBubbles(benchmark::State& state)
{
    const ChatShown chat;
    chat.UpToTheLastAnswer();
    ConversationViewController& conversation = chat.Conversation();
    conversation.OnGetMessageBot(MessageViewController::MessageCountOf(prankcall::Player::SantaClaus));
    host::ListView& list = *conversation.scrollerConversation;
    for (auto _ : state) {
        conversation.ResizeScroller();
        list.JumpToDataIndex(38, ConversationViewController::JUMP_OFFSET, ConversationViewController::JUMP_OFFSET);
    }
    benchmark::DoNotOptimize(list.ScrollPosition());
}
BENCHMARK(BM_MeasureAndJumpThirtyNineBubbles)->Unit(benchmark::kMicrosecond);

// One frame of the whole app with the chat shown and the user's bubble
// waiting for its answer while its typing dots run. The dots are restarted
// (outside the timing) before their four seconds end.
void BM_FrameOfTheChatWhileTheDotsRun(benchmark::State& state)
{
    const ChatShown chat;
    ConversationViewController& conversation = chat.Conversation();
    conversation.OnSendMessage(1);
    host::ListView& list = *conversation.scrollerConversation;
    auto typing = [&list] {
        auto* row = dynamic_cast<prankcall::ConversationCellView*>(list.GetCellViewAtDataIndex(1));
        return row != nullptr && row->rowViews.front()->IsTyping();
    };
    constexpr int FramesPerRestart = 60;
    int frames = 0;
    for (auto _ : state) {
        if (++frames == FramesPerRestart) {
            state.PauseTiming();
            frames = 0;
            list.ReloadData(1);
            host::Trace::Clear();
            state.ResumeTiming();
        }
        host::Engine::Step();
    }
    if (!typing()) {
        state.SkipWithError("the typing dots stopped during the run");
    }
}
BENCHMARK(BM_FrameOfTheChatWhileTheDotsRun)->Unit(benchmark::kMicrosecond);

} // namespace
