#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace vokra {

// A line of words that are links, after a label: "基本形: кіт、кит" or "もしかして: кота、котят".
// A click on a word, or Return while it has the keyboard focus, chooses it. Hidden while it
// holds no words.
class FormsLine : public QWidget {
    Q_OBJECT

public:
    using Chosen = std::function<void(const std::string& word)>;

    explicit FormsLine(QWidget* parent);

    void on_chosen(Chosen chosen) { chosen_ = std::move(chosen); }
    // Tab from `field` reaches the line's words first, then what followed the field.
    void follow_in_tab_order(QWidget* field) { field_ = field; }
    // Shows the words after `label` in `link` colour; no words hide the line.
    void show_words(const QString& label, const std::vector<std::string>& words, const QColor& link);
    void clear();

    // The line as it reads, and its words.
    QString text() const;
    const std::vector<std::string>& words() const { return words_; }

private:
    QHBoxLayout* row_;
    QLabel* label_;
    std::vector<std::string> words_;
    Chosen chosen_;
    QWidget* field_ = nullptr;
};

}  // namespace vokra
