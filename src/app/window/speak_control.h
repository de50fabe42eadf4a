#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

class QHBoxLayout;
class QMenu;
class QPoint;
class QToolButton;

namespace vokra {

class Narrator;
class SoundOutput;
class Speaker;
struct NarrationReport;
struct Shown;
struct WindowContext;

// What speech is made with. Without a speaker one is made, and its voice loaded, at the first
// request; without an output every request fails with the reason.
struct SpeechParts {
    std::shared_ptr<Speaker> speaker;
    std::shared_ptr<SoundOutput> output;
};

// Reading aloud: the speak button beside the word field, its shortcut, and "読み上げ" in the
// result view's context menu. Synthesis and playback run on the narrator's thread; a failure
// reaches the status line once a request, and nothing else changes.
class SpeakControl : public QObject {
public:
    static constexpr const char* SHORTCUT = "Ctrl+R";

    SpeakControl(WindowContext& context, const Shown& shown, SpeechParts parts);
    ~SpeakControl() override;

    // The button, square like the row's other symbols.
    QToolButton* add_button(QHBoxLayout* row);
    // The shortcut and the view's context menu; after the view is there.
    void install();
    // Makes the speaker, unless there is one: its voice loads on a thread of its own.
    void prepare();

    // The word field's text as it stands, or, with an empty field, the shown result's word.
    void speak_word();
    // The view's selection, or, with none, the word at `pos` (the viewport's coordinates).
    void speak_view_at(const QPoint& pos);
    // The view's context menu at `pos`, with "読み上げ" last; the caller owns it.
    QMenu* view_menu(const QPoint& pos);
    void speak(const std::string& text);
    // Enabled while there is a word to say.
    void refresh();

    // The text of the latest request, as it went to the narrator.
    const std::string& last_request() const { return last_text_; }

private:
    std::string word_to_say() const;
    void on_report(const NarrationReport& report);

    WindowContext& context_;
    const Shown& shown_;
    SpeechParts parts_;
    QToolButton* button_ = nullptr;
    std::unique_ptr<Narrator> narrator_;
    std::string last_text_;
    std::uint64_t last_request_ = 0;
};

}  // namespace vokra
