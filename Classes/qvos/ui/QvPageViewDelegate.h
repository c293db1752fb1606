#pragma once

class QvPageView;

// What a screen implements to follow a page view: the page the view starts moving to, and the
// page it has arrived at. Both are called on the main thread from touch handling or from the
// end of the page move.
class QvPageViewDelegate {
public:
    virtual void didScrollToPage(QvPageView* view, int page) = 0;
    virtual void shouldScrollToPage(QvPageView* view, int page) = 0;

protected:
    ~QvPageViewDelegate() = default;
};
