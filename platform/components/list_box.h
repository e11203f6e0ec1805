#pragma once

#include "platform/components/controls.h"

#include <QListWidget>

#include <string>

namespace platform {

class TListBox;

// The entries of a list box, by index.
class TStrings {
public:
    explicit TStrings(TListBox* list)
        : list_(list) {}

    int Count() const;
    std::string Strings(int index) const;
    // Replaces the text of entry `index`; the selection stays where it is and the entry is redrawn.
    void SetStrings(int index, const std::string& text);
    int Add(const std::string& text);
    void Clear();

private:
    int CheckedIndex(int index) const;

    TListBox* list_;
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed };

// A single-selection list box. With lbOwnerDrawFixed every entry has one height (ItemHeight, or what
// OnMeasureItem gives) and is drawn by OnDrawItem on a canvas that arrives with the list's font, the
// brush in the selection colour (font in the selected-text colour) for the selected entry and in the
// window colour (font in the window-text colour) for the others. Its list view is made when first needed
// (shown, or asked for by List, Widget or an accessibility client), since building one is much of what a
// form built hidden costs at start-up; until then the list box keeps its entries and selection.
class TListBox : public TFrameControl {
public:
    explicit TListBox(TControl* parent);

    TStrings* Items() { return &items_; }
    // The canvas of the entry being drawn, valid inside OnDrawItem; nullptr otherwise.
    TCanvas* Canvas() const { return canvas_; }
    // -1 when no entry is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Scrolls the entry at `index` to the top of the list, as far as the list scrolls.
    void SetTopIndex(int index);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle style);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The list box's Qt widget, made now if it was not yet.
    QListWidget* List();

    TMeasureItemEvent OnMeasureItem;
    TDrawItemEvent OnDrawItem;
    TNotifyEvent OnClick;

protected:
    void ApplyFontColor(const QColor& color) override;
    void ZoomChanged() override;
    QWidget* CreateWidget() override;

private:
    friend class OwnerDrawDelegate;
    friend class TStrings;
    // In device pixels.
    int MeasuredHeight(int index);
    void ApplyStyle();
    int EntryCount() const;
    QString Entry(int index) const;
    void SetEntry(int index, const QString& text);
    void AddEntry(const QString& text);
    void ClearEntries();

    TStrings items_;
    QListWidget* view_ = nullptr;
    // The entries and the selected one, until the list view is made and holds them.
    QStringList entries_;
    int itemIndex_ = -1;
    TCanvas* canvas_ = nullptr;
    TListBoxStyle style_ = lbStandard;
    int itemHeight_ = 0;
    TColor color_ = clWindow;
};

} // namespace platform
