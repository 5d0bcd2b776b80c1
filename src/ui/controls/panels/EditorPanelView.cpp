#include "panels/EditorPanelView.h"

#include <QChildEvent>
#include <QFontMetricsF>
#include <QPainter>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "base/ListBanner.h"
#include "panels/VSEditorPanel.h"

EditorPanelView::EditorPanelView(QWidget* parent) : QWidget(parent) {}

void EditorPanelView::setShowBorder(bool show) {
  if (show == mShowBorder) return;
  mShowBorder = show;
  if (VSEditorPanel* panel = currentPanel()) panel->setGeometry(PanelArea());
  update();
}

QRect EditorPanelView::PanelArea() const {
  // Panels are children of the host, so the host's own area is their place.
  return mShowBorder ? rect().adjusted(1, 1, -1, -1) : rect();
}

void EditorPanelView::Place(VSEditorPanel& panel) {
  if (!panel.initialized) {
    // The first showing always hands over the host's device, before the panel opens.
    panel.setVestro(vestro);
    panel.move(0, 0);
    panel.EmbedWithin(this);
    panel.initialized = true;
  } else if (panel.parentWidget() != this) {
    // Shown before by another host: it has to come over here first.
    panel.EmbedWithin(this);
  }
  panel.setGeometry(PanelArea());
  PanelSwitcher::BindMissing(panel, vestro, editorWindow, parentPanel);
}

void EditorPanelView::ShowPanel(VSEditorPanel* panel, const QVariant& data) {
  mSwitcher.Show(panel, data, true, [this](VSEditorPanel& p) { Place(p); });
  // The placeholder shows or hides with the host's emptiness.
  update();
}

void EditorPanelView::NotifyCopyFromFields(const QVariant& data) { mSwitcher.NotifyCopyFromFields(data); }
void EditorPanelView::NotifyCopyToFields(const QVariant& data, bool flag) { mSwitcher.NotifyCopyToFields(data, flag); }
void EditorPanelView::NotifyPanelDidBecomeActive() { mSwitcher.NotifyPanelDidBecomeActive(); }
void EditorPanelView::NotifyPanelWillBecomeInactive() { mSwitcher.NotifyPanelWillBecomeInactive(); }

void EditorPanelView::setNothingChosenText(const QString& text) {
  if (text == mNothingChosenText) return;
  mNothingChosenText = text;
  update();
}

void EditorPanelView::Refresh(bool) { update(); }

void EditorPanelView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The shown panel is locked to all four sides.
  if (VSEditorPanel* panel = currentPanel()) panel->setGeometry(PanelArea());
}

void EditorPanelView::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  if (event->removed()) update();
}

void EditorPanelView::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), palette().color(QPalette::Window));
  if (mShowBorder) {
    g.setPen(ColorExtensions::UIColor(18));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
  }
  if (currentPanel()) return;
  if (!mNothingChosenText.isEmpty()) {
    g.end();
    ListBanner::PaintText(*this, mNothingChosenText);
    return;
  }
  // Both pictures are drawn at the size of the light one.
  const QImage light = ResourcePictures::Picture(QStringLiteral("No_Editor"));
  const QImage picture =
      ColorExtensions::IsDarkAppearance() ? ResourcePictures::Picture(QStringLiteral("No_Editor_Dark")) : light;
  if (light.isNull() || picture.isNull()) return;
  const double w = light.width(), h = light.height();
  const QRectF pictureArea(width() / 2.0 - w / 2, height() / 2.0 - h / 2, w, h);
  g.drawImage(pictureArea, picture);
  // Beneath the picture, in words: what the section lacks and what to do instead.
  g.setPen(palette().color(QPalette::WindowText));
  const QFontMetricsF metrics(g.font());
  qreal top = pictureArea.bottom() + 12;
  for (const QString& line : NoEditorLines()) {
    g.drawText(QRectF(8, top, width() - 16, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
               metrics.elidedText(line, Qt::ElideRight, std::max<qreal>(0, width() - 16)));
    top += metrics.height();
  }
}

QStringList EditorPanelView::NoEditorLines() {
  return {QStringLiteral("This section has no editor yet."),
          QStringLiteral("Choose another item in the list at the left.")};
}
