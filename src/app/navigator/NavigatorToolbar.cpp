#include "navigator/NavigatorToolbar.h"

#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QToolButton>

#include "ColorExtensions.h"
#include "FileHelpers.h"

namespace {
// A space that takes the free width, so the buttons stand in groups.
QWidget* FlexibleSpace(QWidget* parent, const QString& name) {
  auto* space = new QWidget(parent);
  space->setObjectName(name);
  space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return space;
}

// The icon drawn at every size it is asked for; loaded once and kept.
QIcon ToolIcon(const QString& name) {
  static QHash<QString, QIcon> cache;
  auto found = cache.constFind(name);
  if (found == cache.constEnd()) {
    const QDir folder(FileExtensions::GetResourcesFolder().absoluteFilePath());
    found = cache.insert(name, QIcon(folder.filePath(name + QStringLiteral(".svg"))));
  }
  return *found;
}
}  // namespace

const QList<NavigatorToolbar::ItemSpec>& NavigatorToolbar::Items() {
  static const QList<ItemSpec> items = {
      {"EditItem", "Open Show", "Opens the show of the selected Vestro or project", "Tool_Edit"},
      {"OpenURLItem", "Open Web", "Opens the Web URL for the selected Vestro", "Tool_Web"},
      {"AddRemoteItem", "Add Remote", "Allows you to add a remote Vestro to the window", "Tool_Remote"},
      {"NewShowItem", "New Show", "Creates a new show in the selected Vestro", "Tool_New"},
      {"DeleteShowItem", "Delete Show", "Removes the selected show", "Tool_Delete"},
      {"SetActiveItem", "Set Active", "Makes the selected show the active show for the Vestro", "Tool_Activate"},
      {"IdentifyItem", "Identify", "Flashes the display on the selected Vestro", "Tool_Identify"},
      {"NetworkItem", "Network", "Changes the network settings for the selected Vestro", "Tool_Network"},
      {"ClockItem", "Clock", "Changes the date and time settings for the selected Vestro", "Tool_Time"},
  };
  return items;
}

NavigatorToolbar::NavigatorToolbar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("WindowToolbar"));
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setIconSize(QSize(32, 32));
  QAction** fields[] = {&EditItem,      &OpenURLItem,  &AddRemoteItem, &NewShowItem, &DeleteShowItem,
                        &SetActiveItem, &IdentifyItem, &NetworkItem,   &ClockItem};
  for (qsizetype i = 0; i < Items().size(); ++i) {
    const ItemSpec& spec = Items().at(i);
    // The spaces between the groups: after the third and after the sixth button.
    if (i == 3) addWidget(FlexibleSpace(this, QStringLiteral("FlexSpaceItem1")));
    if (i == 6) addWidget(FlexibleSpace(this, QStringLiteral("FlexSpaceItem2")));
    auto* action = new QAction(QString::fromUtf8(spec.caption), this);
    action->setObjectName(QString::fromLatin1(spec.name));
    action->setToolTip(QString::fromUtf8(spec.tooltip));
    action->setEnabled(true);
    const QString name = action->objectName();
    connect(action, &QAction::triggered, this, [this, name] { emit Pressed(name); });
    addAction(action);
    *fields[i] = action;
  }
  SetIcons(ColorExtensions::IsDarkAppearance());
}

QList<QAction*> NavigatorToolbar::Buttons() const {
  return {EditItem,      OpenURLItem,  AddRemoteItem, NewShowItem, DeleteShowItem,
          SetActiveItem, IdentifyItem, NetworkItem,   ClockItem};
}

QAction* NavigatorToolbar::Button(const QString& name) const {
  for (QAction* action : Buttons()) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

void NavigatorToolbar::SetIcons(bool dark) {
  for (qsizetype i = 0; i < Items().size(); ++i) {
    const QString icon = QString::fromLatin1(Items().at(i).icon) + (dark ? QStringLiteral("_Dark") : QString());
    Buttons().at(i)->setIcon(ToolIcon(icon));
  }
  // The style's chevron is drawn dark whatever the palette; it is drawn here in the button text's
  // colour, so that it reads in the dark palette too.
  if (auto* extension = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
    const qreal ratio = devicePixelRatioF();
    QPixmap chevron(QSize(12, 12) * ratio);
    chevron.setDevicePixelRatio(ratio);
    chevron.fill(Qt::transparent);
    QPainter painter(&chevron);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
    for (const qreal left : {2.0, 6.5}) painter.drawPolyline(QPolygonF({{left, 2.5}, {left + 3.5, 6.0}, {left, 9.5}}));
    painter.end();
    extension->setIcon(QIcon(chevron));
  }
}

void NavigatorToolbar::SetSmallCaptions(bool small) {
  mSmallCaptions = small;
  // On the buttons, not the toolbar: the toolbar's own font stays the one its captions start from.
  QFont caption = font();
  if (small) caption.setPointSizeF(caption.pointSizeF() * kSmallCaptionScale);
  for (QAction* action : Buttons()) {
    if (QWidget* button = widgetForAction(action)) button->setFont(caption);
  }
}

QSize NavigatorToolbar::CaptionedSize(bool smallCaptions) {
  const Qt::ToolButtonStyle shown = toolButtonStyle();
  const bool shownSmall = mSmallCaptions;
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  SetSmallCaptions(smallCaptions);
  const QSize captioned = sizeHint();
  SetSmallCaptions(shownSmall);
  setToolButtonStyle(shown);
  return captioned;
}

void NavigatorToolbar::FitCaptions() {
  if (mCaptionedWidth == 0) {
    mCaptionedWidth = CaptionedSize(false).width();
    mSmallCaptionedWidth = CaptionedSize(true).width();
  }
  const bool captions = width() >= mSmallCaptionedWidth;
  const bool small = captions && width() < mCaptionedWidth;
  if (small != mSmallCaptions) SetSmallCaptions(small);
  const Qt::ToolButtonStyle fitting = captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
  if (toolButtonStyle() != fitting) setToolButtonStyle(fitting);
}

void NavigatorToolbar::resizeEvent(QResizeEvent* event) {
  QToolBar::resizeEvent(event);
  FitCaptions();
}

void NavigatorToolbar::changeEvent(QEvent* event) {
  QToolBar::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    mCaptionedWidth = 0;
    if (isVisible()) FitCaptions();
  }
}
