/*
 * Shows a list of text entries in a Qt list view that is built late. Until CreateWidget runs,
 * entries and selection live in entries_ and itemIndex_; it moves them into the view, and from
 * then on every read and write goes to view_. TStrings is the checked, index-based way in to those
 * entries. For owner-drawn lists the delegate turns Qt's paint and size requests into OnDrawItem
 * and OnMeasureItem, converting between host pixels and the device pixels the handlers work in.
 */
#include "platform/components/list_box.h"

#include "platform/components/accessibility.h"
#include "platform/components/control_palette.h"
#include "platform/screen/zoom.h"
#include "platform/system/utf8.h"

#include <QAccessible>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>
#include <stdexcept>

namespace platform {

int TStrings::CheckedIndex(int index) const {
    // Entry and SetEntry look the index up unchecked, so it is tested here first: with three
    // entries 0 to 2 pass and 3 throws.
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return index;
}

int TStrings::Count() const {
    return list_->EntryCount();
}
std::string TStrings::Strings(int index) const {
    return list_->Entry(CheckedIndex(index)).toStdString();
}
void TStrings::SetStrings(int index, const std::string& text) {
    list_->SetEntry(CheckedIndex(index), ToQString(text));
}

int TStrings::Add(const std::string& text) {
    list_->AddEntry(ToQString(text));
    // New entries go to the end, so the last index is the new one; the first entry added to an
    // empty list gets 0.
    return Count() - 1;
}

void TStrings::Clear() {
    list_->ClearEntries();
}

namespace {

class PainterStateGuard {
public:
    // The destructor restores the painter however the scope is left, so one row's clip and scale
    // do not carry over to the next.
    explicit PainterStateGuard(QPainter* painter)
        : painter_(painter) {
        painter_->save();
    }
    ~PainterStateGuard() { painter_->restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter* painter_;
};

// Lends the canvas to the list for the length of one draw handler.
class CanvasLoan {
public:
    CanvasLoan(TCanvas*& slot, TCanvas* canvas)
        : slot_(slot) {
        slot_ = canvas;
    }
    ~CanvasLoan() { slot_ = nullptr; }
    CanvasLoan(const CanvasLoan&) = delete;
    CanvasLoan& operator=(const CanvasLoan&) = delete;

private:
    TCanvas*& slot_;
};

} // namespace

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(TListBox* list)
        : QStyledItemDelegate(list)
        , list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Without a draw handler even an owner-drawn list falls back to Qt's own painting, so its
        // text still shows.
        if (list_->Style() != lbOwnerDrawFixed || !list_->OnDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        TOwnerDrawState state = FlagIf(selected, odSelected);
        state |= FlagIf(option.state & QStyle::State_HasFocus, odFocused);
        state |= FlagIf(!(option.state & QStyle::State_Enabled), odDisabled);

        // Declared before the canvas and the loan, and so destroyed last: the list's pointer is
        // cleared first, then the canvas goes, then the painter gets its state back.
        const PainterStateGuard saved(painter);
        TCanvas canvas(painter);
        canvas.Font()->Assign(*list_->Font());
        canvas.Brush()->SetColor(selected ? clHighlight : list_->Color());
        canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
        const CanvasLoan loan(list_->canvas_, &canvas);
        const TRect rect = DeviceRect(option.rect);
        if (Zoom() != 1.0) {
            // The handler draws the row in device pixels; the painter takes them to the row's host
            // pixels, and nothing spills over a neighbour where the two roundings differ.
            painter->setClipRect(option.rect, Qt::IntersectClip);
            // Painter steps apply to a point in reverse order. At zoom 1.5 a row starting at host
            // y 30 has rect.Top 20; device y 30 becomes 10, then 15, then host y 45.
            painter->translate(option.rect.topLeft());
            painter->scale(Zoom(), Zoom());
            painter->translate(-rect.Left, -rect.Top);
        }
        FireEvent(TEventContext::Painting, list_->OnDrawItem, list_, index.row(), rect, state);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (list_->Style() != lbOwnerDrawFixed) {
            return QStyledItemDelegate::sizeHint(option, index);
        }
        // No width of its own: a list in one column stretches every row to its visible client width,
        // so no row reaches under the scroll bar and the list never scrolls sideways.
        return QSize(0, ZoomedLength(list_->MeasuredHeight(index.row())));
    }

private:
    static TRect DeviceRect(const QRect& host) {
        // Edges are converted, not lengths, so adjoining rows share an edge. QRect's right and
        // bottom are the last pixels inside, hence the added 1: at zoom 1.5 host rows 30 to 44
        // give 20 to 30.
        const auto device = [](int pixels) { return int(std::lround(pixels / Zoom())); };
        return Rect(device(host.left()), device(host.top()), device(host.right() + 1),
                    device(host.bottom() + 1));
    }

    TListBox* list_;
};

TListBox::TListBox(TControl* parent)
    : TFrameControl(parent)
    , items_(this) {
    ShowInParent();
}

QWidget* TListBox::CreateWidget() {
    view_ = new QListWidget(this);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setItemDelegate(new OwnerDrawDelegate(this));
    // Needs view_ to be set already. The entries must also go in before the selection below, since
    // a row can only be selected once it exists.
    ApplyStyle();
    view_->addItems(entries_);
    entries_.clear();
    if (itemIndex_ >= 0) {
        view_->setCurrentRow(itemIndex_, QItemSelectionModel::ClearAndSelect);
    }
    connect(view_, &QAbstractItemView::clicked, this,
            [this] { FireEvent(TEventContext::Input, OnClick, this); });
    return view_;
}

QListWidget* TListBox::List() {
    return static_cast<QListWidget*>(Widget());
}

int TListBox::EntryCount() const {
    return view_ ? view_->count() : int(entries_.size());
}

QString TListBox::Entry(int index) const {
    return view_ ? view_->item(index)->text() : entries_[index];
}

// A screen reader hears the entry's new text, on the entry, as it hears a renamed control.
void TListBox::SetEntry(int index, const QString& text) {
    if (view_) {
        view_->item(index)->setText(text);
        if (QAccessible::isActive()) {
            QAccessibleEvent event(view_, QAccessible::NameChanged);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
            AnnounceFocusedChange(view_, index);
        }
    } else {
        entries_[index] = text;
    }
}

void TListBox::AddEntry(const QString& text) {
    if (view_) {
        view_->addItem(text);
    } else {
        entries_.append(text);
    }
}

void TListBox::ClearEntries() {
    if (view_) {
        view_->clear();
    } else {
        entries_.clear();
        // The view drops its selection along with its items, but the kept index has to be reset by
        // hand, or CreateWidget would later select a row that is gone.
        itemIndex_ = -1;
    }
}

int TListBox::ItemIndex() const {
    if (!view_) {
        return itemIndex_;
    }
    // Qt tracks the current row apart from the selected one, so the selection is asked, not
    // currentRow.
    const QList<QListWidgetItem*> selected = view_->selectedItems();
    return selected.isEmpty() ? -1 : view_->row(selected.front());
}

void TListBox::SetItemIndex(int index) {
    const bool valid = index >= 0 && index < EntryCount();
    if (!view_) {
        itemIndex_ = valid ? index : -1;
    } else if (valid) {
        view_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // Clearing the selection leaves the current row where it was, so that is reset as well.
        view_->clearSelection();
        view_->setCurrentRow(-1);
    }
}

void TListBox::SetTopIndex(int index) {
    if (index >= 0 && index < EntryCount()) {
        // Goes through List, so a valid index makes the view if there is none yet; an index out of
        // range does nothing.
        List()->scrollToItem(List()->item(index), QAbstractItemView::PositionAtTop);
    }
}

void TListBox::SetStyle(TListBoxStyle style) {
    style_ = style;
    if (view_) {
        ApplyStyle();
        view_->doItemsLayout();
    }
}

void TListBox::ApplyStyle() {
    // With uniform sizes the view measures one row and uses its size for all of them.
    view_->setUniformItemSizes(style_ == lbOwnerDrawFixed);
    view_->setHorizontalScrollBarPolicy(style_ == lbOwnerDrawFixed ? Qt::ScrollBarAlwaysOff
                                                                   : Qt::ScrollBarAsNeeded);
}

void TListBox::SetItemHeight(int height) {
    itemHeight_ = height;
    if (view_) {
        view_->doItemsLayout();
    }
}

// The list view takes its colours from the list box's palette, as a child widget does.
void TListBox::SetColor(TColor color) {
    color_ = color;
    SetBackground(this, QPalette::Base, color);
}

void TListBox::ApplyFontColor(const QColor& color) {
    SetPaletteColor(this, QPalette::Text, color);
}

int TListBox::MeasuredHeight(int index) {
    int height = itemHeight_;
    FireEvent(TEventContext::Painting, OnMeasureItem, this, index, height);
    // A height of 0 or less means the font decides. Its height is in host pixels, so it is divided
    // by the zoom: 24 at zoom 1.5 gives 16.
    return height > 0 ? height : int(std::lround(view_->fontMetrics().height() / Zoom()));
}

void TListBox::ZoomChanged() {
    if (view_) {
        view_->doItemsLayout();
    }
}

} // namespace platform
