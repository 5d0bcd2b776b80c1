#pragma once
// The model page of a show's hardware settings: the user ticks one of a fixed list of controller
// models as the show's preferred hardware, kept as the top-level integer "preferredModel" of
// "/show.cfg". The value lives in the configuration of the parent panel (the hardware settings
// editor), which loads and stores the file and whose touched flag this page sets. A bubble
// tells whether the ticked model matches the controller on the network.
#include <QLabel>

#include "base/StatusBubbleControl.h"
#include "base/SuperListBox.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSConfigEditorPanel.h"

class ModelEditorPanel : public VSConfigEditorPanel, public ApplyRevertDelegate, public PageOriginals {
  Q_OBJECT
 public:
  explicit ModelEditorPanel(QWidget* parent = nullptr);

  // The model ids of the list, in row order; the last, 0, is the generic controller.
  static const QList<qint64>& ModelIDs();

  QLabel* TitleLabel;
  QLabel* DescriptionLabel;
  StatusBubbleControl* StatusBubble;
  SuperListBox* ModelList;

  // The model last read from the configuration or last applied; the reference for the parent's
  // touched flag and what a revert restores.
  qint64 mOriginalModel = 0;

  void CopyToFields(const QVariant& data, bool flag) override;
  void CopyFromFields(const QVariant& data) override;
  void DoApply() override {}
  bool TakeCopiedAsOriginals() override;
  void DoRevert() override;

  // The tag of the first ticked row from the top; 0 when none is ticked.
  qint64 GetSelectedModel() const;
  // Ticks the row of exactly this id (the generic row when none matches), touches the parent
  // when it differs from the remembered model and refreshes the bubble.
  void DoSelectModel(qint64 model);
  // Touches the parent when the row's model differs from the remembered one.
  void DoSelectRow(qint64 row);
  // Adds the rows of the models; once only.
  void AddModelsToList();
  void RowPicture(SuperListBox& list, QPainter& g, qint64 row);
  void RowDescription(SuperListBox& list, QPainter& g, qint64 row);
  void UpdateStatusBubble();

  bool RowChecked(qint64 row) const;

 protected:
  void PanelDidBecomeActive() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void PanelWillBecomeInactive() override;

  virtual bool ModelList_PaintCellText(QPainter& g, qint64 row, qint64 column);
  virtual void ModelList_UserChanged();
  virtual void ModelList_CellAction(qint64 row, qint64 column);
  virtual bool ModelList_KeyDown(const QString& key);
  virtual void ModelList_Opening();

 private:
  VSConfigEditorPanel* ParentConfigPanel() const;
  // The words column holds the longest title with the "(LIVE)" mark; the pictures take the rest,
  // their natural width at most, and are drawn smaller where they have less.
  void FitColumns();
  void SetRowChecked(qint64 row, bool checked);
  // Ticks only `row` and leaves no row selected.
  void TickOnly(qint64 row);

  // Above 0 while the panel itself ticks boxes: those changes are no user actions.
  qint64 mDisableCheckEvents = 0;
};
