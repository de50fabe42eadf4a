#pragma once

#include <QObject>

class QCheckBox;
class QHBoxLayout;

namespace vokra {

class CyrillicFieldFilter;
class Settings;
struct WindowContext;

// The toggle "キリル文字入力" at the word field and its shortcut: while on, Latin keys typed into
// the field become Ukrainian letters. Off by default; every change is kept in the settings file.
class CyrillicInput : public QObject {
public:
    // Not bound by the field itself nor by the window's other keys.
    static constexpr const char* TOGGLE_SHORTCUT = "Ctrl+Shift+K";

    CyrillicInput(WindowContext& context, Settings& settings);

    // The toggle, first in `row`; call once the word field is there.
    QCheckBox* add_toggle(QHBoxLayout* row);
    bool on() const;

private:
    void set_on(bool on);

    WindowContext& context_;
    Settings& settings_;
    QCheckBox* toggle_ = nullptr;
    CyrillicFieldFilter* filter_ = nullptr;
};

}  // namespace vokra
