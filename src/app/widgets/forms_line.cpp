/*
 * Builds a row of clickable words after a label and reports the chosen one through a callback.
 * Each show_words() call discards the previous links and creates new ones between the label and a
 * closing stretch, both of which stay for the widget's life. The plain words are kept beside the
 * links, since the links' own text is markup. Choosing a word may refill or clear the line from
 * inside the link's own event handler, so old links are deleted later, not at once.
 */
#include "app/widgets/forms_line.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace vokra {

namespace {

inline constexpr const char* SEPARATOR = "、";

// One word of the line: underlined in the link colour, with the keyboard focus in the tab chain.
class WordLink : public QLabel {
public:
    WordLink(const std::string& word, const QColor& link, std::function<void()> chosen, QWidget* parent)
        : QLabel(parent), chosen_(std::move(chosen)) {
        setObjectName("form_link");
        setTextFormat(Qt::RichText);
        // The word is escaped because the label reads its text as rich text: a "<" in it would
        // otherwise start a tag.
        setText("<span style=\"color:" + link.name() + "; text-decoration:underline\">" +
                QString::fromStdString(word).toHtmlEscaped() + "</span>");
        // Assistive tools get the bare word in place of the markup.
        setAccessibleName(QString::fromStdString(word));
        setToolTip("クリックまたは Return で「" + QString::fromStdString(word) + "」を検索");
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Releasing the button away from the word cancels the choice.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            event->accept();
            // The callback may clear the line and hide this link, so nothing here touches the link
            // afterwards.
            chosen_();
            return;
        }
        QLabel::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            event->accept();
            chosen_();
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        // The label paints first, so that the focus frame lies over its text.
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }

private:
    std::function<void()> chosen_;
};

}  // namespace

FormsLine::FormsLine(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)), label_(new QLabel(this)) {
    setObjectName("forms_line");
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    label_->setObjectName("forms_label");
    row_->addWidget(label_);
    row_->addStretch();
    hide();
}

void FormsLine::clear() {
    // Hidden at once, so that no old word can be chosen, and deleted later: the word being
    // chosen may be the caller.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The label is reused by the next show_words().
        if (child == label_) continue;
        child->hide();
        row_->removeWidget(child);
        child->deleteLater();
    }
    words_.clear();
    hide();
}

void FormsLine::show_words(const QString& label, const std::vector<std::string>& words, const QColor& link) {
    clear();
    if (words.empty()) return;
    words_ = words;
    label_->setText(label + " ");
    // Index 0 is the label. Two words take 1 and 3 with the separator at 2, and the stretch moves
    // along behind them, keeping the words to the left.
    int at = 1;
    QWidget* before = field_;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) row_->insertWidget(at++, new QLabel(SEPARATOR, this));
        // The link holds its own copy of the word, which outlasts changes to words_. The callback
        // is looked up at the moment of choice, so one set after the words are shown still works.
        auto* word_link = new WordLink(words[i], link, [this, word = words[i]] {
            if (chosen_) chosen_(word);
        }, this);
        row_->insertWidget(at++, word_link);
        // A new widget would come last in the window's chain, after every control and the view.
        if (before) QWidget::setTabOrder(before, word_link);
        // Chaining each link to the one before gives Tab the reading order. Without a field, the
        // chain starts at the first link.
        before = word_link;
    }
    show();
}

// Built from words_ and the label, which already ends in a space: "基本形:" with two words reads
// "基本形: кіт、кит".
QString FormsLine::text() const {
    if (words_.empty()) return {};
    QString line = label_->text();
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (i > 0) line += SEPARATOR;
        line += QString::fromStdString(words_[i]);
    }
    return line;
}

}  // namespace vokra
