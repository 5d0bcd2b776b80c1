#pragma once
// A settings section of the show editor window: "/show.cfg" loaded into one tree that the page on
// its right edits in place, chosen in the list of pages on its left. A page whose values are
// refused is not left and nothing is stored. The page chosen last is kept in the window, so that
// the same page opens again. Rows show their picture before their text.
#include <QColor>

#include "panels/ConfigSectionPanel.h"

class QPainter;


class SettingsSectionPanel : public ConfigSectionPanel {
  Q_OBJECT
 public:
  // Stores the file unless the page shown refuses its values.
  void ApplyChanges() override;

  // Opens the page of a row; a row without a page shows what to do instead.
  void SelectRow(qint64 row);

  SuperListBox* SettingListBox() const { return sectionList(); }

 protected:
  // `rows`: the list's rows in order, section headers starting with "-"; a row's text is its
  // name, kept in the window, whatever the row shows later.
  SettingsSectionPanel(const QString& title, const QString& help, const QString& icon, const QStringList& rows,
                       QWidget* parent);

  // A new page for a row, none for a row without one; `allowScrolling` true keeps the page's own
  // height under a scroll bar, false stretches it to the view.
  virtual VSEditorPanel* GetPanelForRow(qint64 row, bool& allowScrolling) = 0;
  // Where the window keeps the name of the page chosen last; none outside a show editor window.
  virtual QString* LastPanelName() = 0;
  // After the rows are built, and on every reload of the tree.
  virtual void UpdateRows() {}
  // The shipped picture drawn before a row's text; none leaves the row to the list.
  virtual QString RowPicture(const QString& /*rowName*/) const { return QString(); }
  // What a selected row is filled with.
  virtual QColor SelectionFill() const;
  // Draws a row's background; true when drawn. The selected row takes the selection fill.
  virtual bool PaintRowBackground(QPainter& g, qint64 row);
  // The page of the row was opened from the name the window kept.
  virtual void PageRestored() {}
  // The width a row's words take in the list's font: its picture, text and badges with the
  // cell's insets.
  virtual qreal RowWidth(qint64 row) const;
  // Gives the list the room its rows' words take, however narrow the section: where the window
  // has no room left, the rows give up their pictures before their words end in "…". Called again whenever a row's text changes.
  void FitListToRows() override;

  const QStringList& rowNames() const { return mRowNames; }

  void BuildSourceList() override;
  bool PageCanApply() override;
  // A narrow section gives its list less room, so that the page beside it keeps its columns.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SettingListBox_UserChanged();
  // A row with a picture: the picture, then its text after it, readable on the selection; the
  // text alone where the list is narrower than a row's words with its picture.
  bool PaintRowText(QPainter& g, qint64 row, qint64 y);
  bool Pictured(qint64 row) const;
  bool PicturesFit() const;

  const QStringList mRowNames;
  // The list's least width as the section made it.
  const int mListLeast;
  qint64 mLastRow = -1;
};
