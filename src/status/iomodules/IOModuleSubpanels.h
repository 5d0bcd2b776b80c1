#pragma once
// The pages of the I/O module view, one per port function: plain forms the view fills from each
// module data record. Their buttons only report; the view sends the commands.
#include <QLabel>
#include <QString>
#include <QScrollBar>

#include "ModuleStatusTexts.h"
#include "panels/VSEditorPanel.h"

class ChannelGrid;
class SuperListBox;
class SuperPushButton;
class QGridLayout;

namespace IOModuleLists {
// Makes the list hold exactly `count` rows, adding or removing at the end only.
void SetRowCount(SuperListBox* list, qsizetype count);
// Writes the texts into the row's first cells; further cells keep theirs.
void SetRowText(SuperListBox* list, qsizetype row, const QStringList& texts);
// A list of the pages: header, single selection, columns that keep their widths.
SuperListBox* MakeList(const QStringList& headings, const QString& widths, QWidget* parent);
}  // namespace IOModuleLists

// A caption and a bold value, side by side, as every page shows its counters.
struct IOValueRow {
  // Adds the pair as a row of the grid, the value "-" until a record fills it.
  void Place(QGridLayout* grid, int row, const QString& caption);
  QLabel* label = nullptr;
  QLabel* field = nullptr;
};

class IODMXSubpanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit IODMXSubpanel(QWidget* parent = nullptr);
  void Show(const ModuleStatusTexts::DMXTexts& texts);

  IOValueRow protocol, packets, channels, rate;
  SuperPushButton* ResetButton;
  ChannelGrid* ChannelView;
  QScrollBar* ChannelScrollBar;

 signals:
  void ResetPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qint64 mDeltaYAccumulator = 0;
};

class IOIO8Subpanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit IOIO8Subpanel(QWidget* parent = nullptr);
  void Show(const ModuleStatusTexts::IO8Texts& texts);

  IOValueRow voltage;
  SuperListBox* List;
};

class IORelaySubpanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit IORelaySubpanel(QWidget* parent = nullptr);
  void Show(const QList<QStringList>& rows);

  SuperListBox* List;
};

// The MIDI and serial pages: three counters, the caption and the message log, receive errors red.
class IOLogSubpanel : public VSEditorPanel {
  Q_OBJECT
 public:
  IOLogSubpanel(ModuleStatusTexts::LogKind kind, QWidget* parent = nullptr);
  void Show(const ModuleStatusTexts::LogTexts& texts);

  const ModuleStatusTexts::LogKind kind;
  // Formats this page's records, keeping the rows of entries it has formatted already.
  ModuleStatusTexts::LogFormatter formatter{kind};
  IOValueRow received, sent, errors;
  QLabel* MostRecentLabel;
  SuperPushButton* ResetButton;
  SuperListBox* List;

 signals:
  void ResetPressed();

 private:
  // The widest time the rows show, which the time column keeps whole.
  QString mWidestTime;
};

class IOStationSubpanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit IOStationSubpanel(QWidget* parent = nullptr);
  // twoWire: the 2-wire bus module, with threshold and calibration. rows: seven texts each.
  void Show(bool twoWire, int threshold, const QList<QStringList>& rows, qint64 trimLow, qint64 trimHigh,
            bool calibrationBusy);
  // The Calibrate and Set Threshold buttons wait while a calibration run is under way.
  void SetCalibrationBusy(bool busy);
  // The station number of the selected row, 0 for none.
  int SelectedStation() const;

  IOValueRow protocol, threshold;
  SuperPushButton* SetThresholdButton;
  SuperPushButton* DiscoverButton;
  SuperPushButton* CalibrateButton;
  SuperPushButton* ResetButton;
  SuperListBox* List;

 signals:
  void ResetPressed();
  void RescanPressed();
  void SetThresholdPressed();
  void CalibratePressed(int station);

 private:
  void UpdateCalibrateCaption();
  bool PaintCell(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);

  qint64 mTrimLow = 0;
  qint64 mTrimHigh = 4096;
};
