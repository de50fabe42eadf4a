#pragma once

#include <QBasicTimer>
#include <QObject>

#include <memory>

class QTextDocument;

namespace vokra {

// A document that no view shows any more, taken apart from its end in short steps on the GUI
// thread's timer, its empty remains then deleted on a thread of their own. Deleting a long
// laid-out result at once holds the window for a frame or more (every line of it has its own
// layout to free), and deleting it whole on another thread makes that thread fight the GUI
// thread for the allocator; the remains are a few large buffers.
class RetiredDocument : public QObject {
public:
    // Takes `document` over; `parent` deletes what is left of it if it goes first.
    RetiredDocument(std::shared_ptr<QTextDocument> document, QObject* parent);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::shared_ptr<QTextDocument> document_;
    QBasicTimer timer_;
};

}  // namespace vokra
