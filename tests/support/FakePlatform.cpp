/*
 * Implements the test Platform's out-of-line members: each request of the core is recorded into a
 * public member, and answers are taken from the front of a queue the test filled, with a fixed
 * fallback once the queue is empty. Posted tasks are held behind a mutex and run only when the
 * test calls RunPosted.
 */
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

// Takes the queue's front answer, or the fallback when the test queued none.
template <typename T>
T PopOr(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

const std::string& FakePlatform::LastCaption() const
{
    // A static empty string lets a reference be returned before any caption was set.
    static const std::string none;
    return captions.empty() ? none : captions.back();
}

const RecordingCanvas& FakePlatform::LastPresented() const
{
    static const RecordingCanvas none;
    // Records a failure but goes on, returning an empty canvas so callers still get a reference.
    EXPECT_FALSE(presented.empty()) << "no page was presented";
    return presented.empty() ? none : presented.back();
}

Answer FakePlatform::Ask(const std::string& title, const std::string& text, MessageIcon icon)
{
    questions.push_back({title, text, icon, {}});
    // With no queued answer every question is answered Yes.
    return PopOr(answers, Answer::Yes);
}

Answer FakePlatform::AskChoice(const std::string& title, const std::string& text, const std::string& yes,
                               const std::string& no, const std::string& cancel, Answer preferred)
{
    // The choice is recorded through Ask, so it appears once in questions and consumes the same
    // answers queue; its buttons are then added to that last question.
    preferredAnswers.push_back(preferred);
    const Answer answer = Ask(title, text, MessageIcon::Error);
    questions.back().buttons = {yes, no, cancel};
    return answer;
}

std::optional<std::vector<MergeSide>> FakePlatform::AskMergeChoices(const std::string&,
                                                                    const std::vector<MergeConflict>& conflicts)
{
    mergeConflicts.push_back(conflicts);
    if (mergeChoices.empty())
        return std::nullopt;
    std::optional<std::vector<MergeSide>> choice;
    // The swap moves the queued choice out before its slot is popped.
    choice.swap(mergeChoices.front());
    mergeChoices.pop_front();
    return choice;
}

void FakePlatform::ShowError(const std::string& title, const std::string& text)
{
    errors.push_back({title, text});
}

std::unique_ptr<PageCanvas> FakePlatform::CreateScreenCanvas(int width, int height)
{
    canvasSizes.emplace_back(width, height);
    // The canvas takes the fake's screen metrics as they are now; the requested size is only
    // recorded.
    return std::make_unique<RecordingCanvas>(screenPixelsPerInch, charWidth, lineHeight);
}

void FakePlatform::PresentScreenCanvas(PageCanvas& canvas)
{
    auto* recording = dynamic_cast<RecordingCanvas*>(&canvas);
    // Fails and returns from this function when the canvas came from elsewhere; otherwise a copy
    // is kept.
    ASSERT_NE(recording, nullptr) << "presented a canvas the fake did not create";
    presented.push_back(*recording);
}

std::optional<std::pair<int, int>> FakePlatform::AskCarryOver(int hours, int minutes)
{
    carryOverAsked.emplace_back(hours, minutes);
    return PopOr(carryOverAnswers, std::optional<std::pair<int, int>>{});
}

std::optional<std::string> FakePlatform::AskOpenFileName()
{
    return PopOr(openFileNames, std::optional<std::string>{});
}

std::optional<std::string> FakePlatform::AskSaveFileName()
{
    return PopOr(saveFileNames, std::optional<std::string>{});
}

void FakePlatform::ShowNotice(const std::string& key, const std::string& text, std::optional<NoticeButton> button)
{
    ++noticesShown;
    // A notice shown again under the same key replaces the earlier one, while noticesShown still
    // counts every call.
    notices[key] = {text, std::move(button)};
}

void FakePlatform::Post(std::function<void()> task)
{
    const std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back(std::move(task));
}

// The lock is held only while a task is taken, so a task may Post further tasks; those run in the
// same call before it returns.
int FakePlatform::RunPosted()
{
    int count = 0;
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard<std::mutex> lock(m_postedMutex);
            if (m_posted.empty())
                return count;
            task = std::move(m_posted.front());
            m_posted.pop_front();
        }
        task();
        ++count;
    }
}
