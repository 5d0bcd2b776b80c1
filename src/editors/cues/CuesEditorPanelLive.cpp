// Live playback feedback: polling the cue-stack-info record, the live markers and their drawing,
// the live messages, and playing cues and presets from the list.
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <memory>

#include "CueColumnWidths.h"
#include "CueCommandLines.h"
#include "CueListTexts.h"
#include "ColorExtensions.h"
#include "CueResource.h"
#include "EditorWindow.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "ModalAnswer.h"
#include "base/SuperListBox.h"
#include "VSShowConfig.h"
#include "base/GraphicsExtensions.h"
#include "base/SystemBeep.h"
#include "base/VestroUIHelpers.h"
#include "controller/Vestro.h"
#include "controller/VestroLive.h"
#include "lists/RecordRoad.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"
#include "transport/ListenerErrors.h"

namespace {
constexpr int kPollIdleMs = 2000;
constexpr int kPollAfterReplyMs = 50;
const QColor kLiveBackground(0x33, 0x33, 0x33);
const QColor kNoEntry(0x44, 0x44, 0x44);
const QColor kLoading(0xBB, 0xBB, 0xBB);
const QColor kNotLoaded(0xFF, 0x80, 0x00);

// The colour of a playback, white for one the show does not have.
QColor PlaybackColor(qint64 playback, qint64 playbackCount) {
  return playbackCount < playback ? QColor(Qt::white) : VestroUIHelpers::GetSourceColor(quint8(playback & 0xFF));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Polling

void CuesEditorPanel::StartPolling() {
  mTimer.setInterval(1);
  mTimer.start();
}

void CuesEditorPanel::StopPolling() {
  mTimer.stop();
  if (vestro()) vestro()->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
}

void CuesEditorPanel::RefreshTimerHandler() {
  mTimer.setInterval(kPollIdleMs);
  mTimer.start();
  if (vestro()) vestro()->RequestCueStackInfo(this, mStackName, mCueIdiom, QVariant());
}

void CuesEditorPanel::HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant&,
                                           qint64 errorCode) {
  if (!liveColumnVisible()) return;
  if (errorCode != ListenerErrors::kNone) {
    DebugExtensions::Log(QStringLiteral("Received error %1 in CuesEditorPanel HTTP_ReceiveResponse").arg(errorCode));
    return;
  }
  if (requestType != Vestro::kRequestCueStackInfo) {
    DebugExtensions::Log(QStringLiteral("Unexpected HTTP result type in CuesEditorPanel"));
    return;
  }
  QString problem;
  if (std::optional<CueStackInfo> info = CueStackInfo::FromBytes(text, &problem)) {
    mCSI = info;
    RefreshCueStackInfo();
  } else {
    DebugExtensions::Log(problem);
  }
  mTimer.setInterval(kPollAfterReplyMs);
  mTimer.start();
}

void CuesEditorPanel::RefreshCueStackInfo() {
  if (!mCSI) return;
  if (!mCSI->IsKindFor(mCueIdiom)) {
    DebugExtensions::Log(mCueIdiom ? QStringLiteral("Received wrong record type when expecting CSI")
                                   : QStringLiteral("Received wrong record type when expecting PZI"));
    return;
  }
  // The rows marked before (a row renumbered, cleared by a refill or gone meanwhile is among
  // them) and the rows of the record's numbers; every other row shows no markers already.
  QList<VSResourceListRowDataPtr> rows;
  for (const std::weak_ptr<VSResourceListRowData>& marked : std::as_const(mLiveRows))
    if (VSResourceListRowDataPtr rd = marked.lock()) rows.append(std::move(rd));
  for (const qint64 key : mCSI->MarkedKeys(mCueIdiom))
    if (VSResourceListRowDataPtr rd = mObjectList->rowData(mObjectList->RowWithID(key, QString(), 0)))
      rows.append(std::move(rd));
  mLiveRows.clear();
  for (const VSResourceListRowDataPtr& rd : std::as_const(rows)) {
    if (rd->folder || !rd->res()) continue;
    const qint64 row = mObjectList->RowWithResource(rd->res());
    if (row < 0 || mObjectList->rowData(row) != rd) continue;  // no longer listed
    const QString markers = mCSI->LiveMarkers(mCueIdiom, rd->resID());
    if (mObjectList->CellText(row, CueListTexts::kLive) != markers)
      mObjectList->SetCellText(row, CueListTexts::kLive, markers);
    const auto same = [&rd](const std::weak_ptr<VSResourceListRowData>& other) { return other.lock() == rd; };
    if (!markers.isEmpty() && std::none_of(mLiveRows.cbegin(), mLiveRows.cend(), same)) mLiveRows.append(rd);
  }
}

void CuesEditorPanel::WebSocketMessage(quint32 id, const QByteArray&) {
  const QList<quint32>& codes = LiveCodes();
  const EditorWindow* editor = editorWindow();
  if (id == codes.at(0)) {
    if (editor) ShowLiveColumn(editor->isActive());
  } else if (id == codes.at(1) || id == codes.at(2)) {
    if (editor && editor->isActive()) mRoad->RefreshList();
  }
}

// ---------------------------------------------------------------------------------------------
// Playing

qint64 CuesEditorPanel::PlaybackCount() const {
  const EditorWindow* editor = editorWindow();
  return editor && editor->showConfig() ? editor->showConfig()->Playbacks() : 0;
}

qint64 CuesEditorPanel::CurrentPlayback() const {
  return vestro() ? qint64(vestro()->context().playback) + 1 : 1;
}

void CuesEditorPanel::DoPlayCueInRow(qint64 row, qint64 playback) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd) {
    SystemBeep::Beep();
    return;
  }
  Send(CueCommandLines::PlayCue(mStackName, rd->resID(), playback, PlaybackCount()));
}

void CuesEditorPanel::DoPlayPresetInRow(qint64 row, qint64 level) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd) {
    SystemBeep::Beep();
    return;
  }
  Send(CueCommandLines::PlayPreset(mStackName, rd->resID(), level));
}

void CuesEditorPanel::ObjectList_HoverAction(qint64 row) {
  if (mCueIdiom)
    DoPlayCueInRow(row, CurrentPlayback());
  else
    DoPlayPresetInRow(row, 100);
}

void CuesEditorPanel::ObjectList_HoverContextualAction(qint64 row, qint64 x, qint64 y) {
  const EditorWindow* editor = editorWindow();
  if (!editor || !editor->showConfig()) {
    SystemBeep::Beep();
    return;
  }
  QMenu menu;
  if (mCueIdiom) {
    for (qint64 i = 1; i <= PlaybackCount(); ++i) {
      QPixmap icon(16, 16);
      icon.fill(Qt::transparent);
      QPainter g(&icon);
      g.setRenderHint(QPainter::Antialiasing);
      g.fillPath(Polygons::PlaybackTriangleBorder(6, 8), kLiveBackground);
      g.fillPath(Polygons::PlaybackTriangle(6, 8), VestroUIHelpers::GetSourceColor(quint8(i)));
      g.end();
      menu.addAction(QIcon(icon), QStringLiteral("Playback %1").arg(i))->setData(i);
    }
  } else {
    for (qint64 level = 100; level >= 0; level -= 10) {
      const QString text = level == 100 ? QStringLiteral("On") : level == 0 ? QStringLiteral("Off")
                                                                           : QStringLiteral("%1%").arg(level);
      menu.addAction(text)->setData(level);
    }
  }
  const std::optional<QAction*> answer =
      ModalAnswer::About(this, [&] { return menu.exec(mObjectList->viewport()->mapToGlobal(QPoint(int(x), int(y)))); });
  QAction* chosen = answer.value_or(nullptr);
  if (!chosen) return;
  const qint64 tag = chosen->data().toLongLong();
  if (!mCueIdiom)
    DoPlayPresetInRow(row, tag);
  else if (tag > 0 && tag <= PlaybackCount())
    DoPlayCueInRow(row, tag);
}

// ---------------------------------------------------------------------------------------------
// Painting

bool CuesEditorPanel::PaintCellBackground(QPainter& g, qint64 row, qint64 column) {
  if (column != CueListTexts::kLive || row >= mObjectList->RowCount()) return false;
  g.fillRect(g.clipBoundingRect(), kLiveBackground);
  return true;
}

bool CuesEditorPanel::PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  const QRect cell = g.clipBoundingRect().toRect();
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  g.setRenderHint(QPainter::Antialiasing);
  switch (column) {
    case CueListTexts::kLive: {
      const qint64 count = PlaybackCount();
      const qint64 middle = cell.height() / 2;
      if (row == mObjectList->hoverRow && mObjectList->hoverDeadZone.x() == 0) {
        QColor colour = mCueIdiom ? PlaybackColor(CurrentPlayback(), count)
                                  : VestroUIHelpers::GetSourceColor(mCSI ? mCSI->zonePlayback : 0);
        if (mObjectList->hoverInButton) colour = QColor::fromHsvF(colour.hsvHueF(), colour.hsvSaturationF(), colour.valueF() / 2);
        g.fillPath(Polygons::PlaybackTriangle(11, middle), colour);
        return true;
      }
      const QList<LiveEntry> entries = LiveMarkerText::Entries(mObjectList->CellText(row, CueListTexts::kLive));
      // Circles are filled in the pen's colour.
      if (entries.isEmpty()) {
        g.setPen(kNoEntry);
        GraphicsExtensions::FillCenteredCircle(g, 11, middle, 2);
        return true;
      }
      const qint64 x0 = 11 - 3 * (entries.size() - 1);
      for (qsizetype i = 0; i < entries.size(); ++i) {
        g.setPen(PlaybackColor(entries[i].playback, count));
        GraphicsExtensions::FillCenteredCircle(g, x0 + 6 * i, middle, 5);
        if (entries[i].marked) {
          g.setPen(kLiveBackground);
          GraphicsExtensions::FillCenteredCircle(g, x0 + 6 * i, middle, 2);
        }
      }
      return true;
    }
    case CueListTexts::kNumber:
    case CueListTexts::kName:
    case CueListTexts::kTiming:
    case CueListTexts::kLink: {
      QString text = mObjectList->CellText(row, column);
      if (column == CueListTexts::kNumber) text = CueListTexts::NumberText(text, mCueIdiom);
      // The grey of a row still loading and the orange of one that failed stay readable on the
      // row's background, selected or not.
      const QPalette& colours = mObjectList->palette();
      const QColor background =
          colours.color(mObjectList->selectedRow() == row ? QPalette::Highlight : QPalette::Base);
      if (rd && rd->loading)
        g.setPen(ColorExtensions::Legible(kLoading, background));
      else if (rd && rd->res() && !rd->res()->valid)
        g.setPen(ColorExtensions::Legible(kNotLoaded, background));
      SuperListBox::DrawCellText(g, x, y, text);
      return true;
    }
    case CueListTexts::kExtras: {
      if (!rd || rd->loading) return true;
      const auto cue = std::dynamic_pointer_cast<CueResource>(rd->res());
      if (!cue) return true;
      const CueListTexts::Extras extras = CueListTexts::ExtrasOf(*cue);
      QFont font = g.font();
      font.setPointSizeF(10);
      g.setFont(font);
      GraphicsExtensions::PrintOrigin(g, x, y - 1, 99999);
      const auto count = [&g](qint64 n, const char* one, const char* many) {
        GraphicsExtensions::PrintBold(g, QString::number(n));
        GraphicsExtensions::Print(g, QLatin1String(n == 1 ? one : many));
      };
      if (extras.rules > 0) count(extras.rules, " rule", " rules");
      if (extras.effects > 0) {
        if (extras.rules > 0) GraphicsExtensions::Print(g, QStringLiteral(", "));
        count(extras.effects, " effect", " effects");
      }
      return true;
    }
    default:
      return false;
  }
}
