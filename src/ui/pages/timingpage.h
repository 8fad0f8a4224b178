#pragma once

#include <QPointer>
#include <QWidget>

// The pages of the timing window, numbered as its menu knows them.
enum class PageId { Start = 1, Measurement, Setup, Print, Admin1, Results, Admin2, Riders, PrintRuns, Health };

// One page of the timing window. The window switches pages through this and
// nothing else; what a page shows and queries is its own business.
class TimingPage : public QWidget {
    Q_OBJECT
public:
    explicit TimingPage(PageId id, QWidget *parent = nullptr) : QWidget(parent), m_id(id) {}

    PageId id() const { return m_id; }

    // About to be shown: open the queries, fill the fields. May throw DbError;
    // the window then says so and shows the page as it is.
    virtual void enter() {}
    // Another page is about to be shown: write back what was edited.
    virtual void leave() {}
    // Only shown after the administrator password.
    virtual bool isProtected() const { return false; }
    // The window's "音声ストップ" box appears once a page that offers it is shown.
    virtual bool offersSpeechStop() const { return false; }

    // The panel that takes the page's place until the password is given.
    void setPanel(QWidget *panel) { m_panel = panel; }
    QWidget *panel() const { return m_panel; }

Q_SIGNALS:
    // The page wants to be shown (a rider picked on another page for it).
    void frontRequested();

private:
    PageId m_id;
    QPointer<QWidget> m_panel;
};

// The page of `id` among `pages`, as the type asked for; null when absent.
template <class Page = TimingPage> Page *findPage(const QList<TimingPage *> &pages, PageId id)
{
    for (TimingPage *p : pages)
        if (p->id() == id)
            return qobject_cast<Page *>(p);
    return nullptr;
}
