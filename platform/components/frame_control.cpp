/*
 * Puts off building a control's inner Qt widget until it is first needed. MakeWidget creates it
 * once through CreateWidget, fits it into the frame and gives it the input filters collected so
 * far. Until then filters wait in inputFilters_; afterwards they go straight to the made widget.
 * Showing the frame forces the creation, and each resize keeps the made widget filling it.
 */
#include "platform/components/controls.h"

#include <algorithm>

namespace platform {

namespace {

// The inner widget fills the frame and takes its place for focus (the frame's place in the tab order),
// accessibility and input.
void AdoptMadeWidget(QWidget* frame, QWidget* made) {
    made->setGeometry(frame->rect());
    made->setFocusPolicy(frame->focusPolicy());
    made->setAccessibleName(frame->accessibleName());
    frame->setAccessibleName(QString());
    made->setAccessibleDescription(frame->accessibleDescription());
    frame->setAccessibleDescription(QString());
    QWidget::setTabOrder(frame, made);
    frame->setFocusProxy(made);
    made->setVisible(true);
}

} // namespace

TFrameControl::TFrameControl(TControl* parent)
    : QWidget(parent->ClientWidget())
    , TControl(this) {
    setFocusPolicy(Qt::StrongFocus);
}

QWidget* TFrameControl::MakeWidget() {
    if (!made_) {
        made_ = CreateWidget();
        AdoptMadeWidget(this, made_);
        for (const QPointer<QObject>& filter : inputFilters_) {
            // A QPointer turns null when its object is destroyed, so a filter that died while
            // waiting is skipped here.
            if (filter) {
                made_->installEventFilter(filter);
            }
        }
        inputFilters_.clear();
    }
    return made_;
}

void TFrameControl::InstallInputFilter(QObject* filter) {
    if (made_) {
        made_->installEventFilter(filter);
    } else {
        inputFilters_.emplace_back(filter);
    }
}

void TFrameControl::RemoveInputFilter(QObject* filter) {
    if (made_) {
        made_->removeEventFilter(filter);
    } else {
        std::erase(inputFilters_, filter);
    }
}

void TFrameControl::showEvent(QShowEvent* event) {
    MakeWidget();
    QWidget::showEvent(event);
}

void TFrameControl::resizeEvent(QResizeEvent* event) {
    if (made_) {
        made_->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
}

} // namespace platform
