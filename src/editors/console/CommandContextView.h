#pragma once
// The strip at the top of the command-language console: the controller's live command-line
// context (playback, fade time, target selection with its filter, cue stack, zone, stations and
// page), painted from the device's context whenever a CTXD record arrives.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "controller/WebSocketObserver.h"
#include "live/LiveRecords.h"

namespace CommandContextTexts {
// One field of the strip: its labels, the value (or its placeholder, shown in italics) and the
// value's colour.
struct Field {
  QString longLabel;
  QString shortLabel;
  QString value;
  bool placeholder = false;
  QColor colour;
};
// The seven fields of a context, left to right. The target text is cut to 64 characters + "…".
QList<Field> Fields(const LiveRecords::CmdContext& context);
}  // namespace CommandContextTexts

class CommandContextView : public QWidget, public Vestro::WebSocketObserver {
  Q_OBJECT
 public:
  explicit CommandContextView(QWidget* parent = nullptr);
  ~CommandContextView() override;

  Vestro* vestro() const { return mVestro; }
  // Subscribes to CTXD on the device (none: nothing is shown).
  void setVestro(Vestro* vestro);

  void WebSocketMessage(quint32 id, const QByteArray& data) override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<Vestro> mVestro;
};
