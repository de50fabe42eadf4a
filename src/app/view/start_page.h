#pragma once

#include <QColor>
#include <QLabel>
#include <QStringList>

#include <functional>

namespace vokra {

// What the empty result area shows before the first result: how to search, the last words
// looked up and the word book, the words and the book as links. It lies over the view's
// visible area and takes its size.
class StartPage : public QLabel {
public:
    struct Actions {
        std::function<void(const QString& word)> search;
        std::function<void()> open_book;
    };

    StartPage(QWidget* area, Actions actions);

    // The words, newest first; none shows that there are none yet.
    void set_recent(const QStringList& words);
    const QStringList& recent() const { return recent_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow(const QString& link);
    void render();

    Actions actions_;
    QStringList recent_;
};

// The page's markup for these words, its links in `link`: outside text, so each word is escaped,
// and its link carries it percent-encoded.
QString start_page_markup(const QStringList& recent, const QColor& link);

}  // namespace vokra
