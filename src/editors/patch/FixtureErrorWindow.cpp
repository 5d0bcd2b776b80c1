#include "FixtureErrorWindow.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ColorExtensions.h"
#include "ResourcePictures.h"

namespace {
// Each message with room around it and a light line under it, so that the messages stand apart
// however many lines each one wraps to.
class FixtureErrorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    // The light grey of the separator on a light list; on a dark one, the same step away from it.
    const QColor base = option.palette.color(QPalette::Base);
    painter->setPen(ColorExtensions::IsDarkAppearance() ? ColorExtensions::Mix(base, Qt::white, 0.2)
                                                        : QColor(0xDD, 0xDD, 0xDD));
    const QRect& r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 16);
  }
};
}  // namespace

FixtureErrorWindow::FixtureErrorWindow(const QStringList& errors, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Title(errors.size()));
  auto* layout = new QVBoxLayout(this);
  mList = new QListWidget(this);
  mList->setItemDelegate(new FixtureErrorDelegate(mList));
  mList->setWordWrap(true);
  // Rows differ in height: each message is wrapped whole to the list's width.
  mList->setUniformItemSizes(false);
  mList->setResizeMode(QListView::Adjust);
  mList->setTextElideMode(Qt::ElideNone);
  mList->setMinimumSize(360, 160);
  const QIcon warning(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Bullet_Warning"))));
  for (const QString& error : errors) new QListWidgetItem(warning, error, mList);
  layout->addWidget(mList, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
  done->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(sizeHint().expandedTo(QSize(480, 300)));
}

FixtureErrorWindow* FixtureErrorWindow::Show(const QStringList& errors, QWidget* parent) {
  auto* window = new FixtureErrorWindow(errors, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->open();
  return window;
}

QString FixtureErrorWindow::Title(qsizetype count) {
  return QStringLiteral("%1 Fixture Definition Error%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}
