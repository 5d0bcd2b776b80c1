#pragma once
// The General section of the show editor window: the pages "Talvic", "Indicators", "JavaScript",
// "Location", "Timecode" and "Web" over the general settings of "/show.cfg".
#include "SettingsSectionPanel.h"

class GeneralEditorPanel : public SettingsSectionPanel {
  Q_OBJECT
 public:
  // Registers the section with the show editor window. Called at start-up.
  static void Register();

  explicit GeneralEditorPanel(QWidget* parent = nullptr);

  // The list's rows.
  static constexpr qint64 kTalvicRow = 0;
  static constexpr qint64 kIndicatorsRow = 1;
  static constexpr qint64 kJavaScriptRow = 2;
  static constexpr qint64 kLocationRow = 3;
  static constexpr qint64 kTimecodeRow = 4;
  static constexpr qint64 kWebRow = 5;

 protected:
  VSEditorPanel* GetPanelForRow(qint64 row, bool& allowScrolling) override;
  QString* LastPanelName() override;
  QString RowPicture(const QString& rowName) const override;
  // A medium grey, on which the row's text is shaded to stay readable.
  QColor SelectionFill() const override { return QColor(0xAA, 0xAA, 0xAA); }
};
