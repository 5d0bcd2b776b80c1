#pragma once
// The Hardware section of the show editor window: the controller model the show is prepared for
// (a block of five rows with the model's picture, code and name, and a chevron, or a warning mark
// when the connected controller is another model), "Audio", "Display" (the LCD or the touchscreen page by the model's generation) and "Ports"
// (labelled by the model, with a warning mark while the configured ports do not fit the model or
// the modules installed, which the controller's live status reports).
#include <QFont>
#include <QImage>
#include <functional>

#include "PortLiveState.h"
#include "SettingsSectionPanel.h"
#include "controller/WebSocketObserver.h"

class EditorWindow;

class HardwareEditorPanel : public SettingsSectionPanel, public WebSocketObserver {
  Q_OBJECT
 public:
  // Registers the section with the show editor window. Called at start-up.
  static void Register();
  // What makes the Ports page; the port settings editor registers it. Until then the row shows
  // that the page is not available yet. An empty maker removes it.
  using PortsMaker = std::function<VSEditorPanel*(EditorWindow* window)>;
  static void SetPortsMaker(PortsMaker maker);

  explicit HardwareEditorPanel(QWidget* parent = nullptr);
  ~HardwareEditorPanel() override;

  // The list's rows: the model block spans five rows from kModelRow and is chosen as one.
  static constexpr qint64 kModelRow = 1;
  static constexpr qint64 kModelBlockRows = 5;
  static constexpr qint64 kAudioRow = 7;
  static constexpr qint64 kDisplayRow = 8;
  static constexpr qint64 kPortsRow = 9;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  // The label of the Ports row for a model: "Ports/Modules" when no model is set, "Modules" for
  // a model that takes exchangeable modules, else "DMX Ports".
  static QString PortsLabel(qint64 model);

  // The module in each slot as the controller reported it: "not reported" (240) before the first
  // status record, and for slots that changed while the window's show is not the active one.
  const QList<quint8>& moduleMap() const { return mLive.moduleMap(); }
  bool portsWarning() const { return mPortsWarning; }
  // A model in words: its code and its name as the catalogue gives them (for model 0 too).
  static QString ModelText(qint64 model);
  // What the model block shows in words: ModelText of its model.
  QString modelText() const;
  // The model block carries the warning mark: the connected controller is another model.
  bool modelWarning() const;

 protected:
  VSEditorPanel* GetPanelForRow(qint64 row, bool& allowScrolling) override;
  QString* LastPanelName() override;
  void UpdateRows() override;
  void SectionActivated(bool active) override;
  void PageRestored() override;
  // The rows show what the window's copy of the show now holds.
  void Stored() override { UpdateRows(); }
  QString RowPicture(const QString& rowName) const override;
  bool PaintRowBackground(QPainter& g, qint64 row) override;
  // The model block's rows take the room of its code and name between its marks.
  qreal RowWidth(qint64 row) const override;

 private:
  // The model the window's stored show is prepared for; 0 when none.
  qint64 PreferredModel() const;
  // The model of the section's own tree, which the block shows; 0 when none.
  qint64 BlockModel() const;
  bool BlockSelected() const;
  // The mark at the block's right: a warning for another connected model, else the chevron.
  QImage BlockMark() const;
  // The fonts of the block's code and name.
  QFont CodeFont() const;
  QFont NameFont() const;
  // Draws the whole block shifted to the slice of its row `row`.
  void PaintModelBlock(QPainter& g, qint64 row);

  bool mSubscribed = false;
  bool mPortsWarning = false;
  PortLiveState mLive;
};
