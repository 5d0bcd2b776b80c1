#include "GroupWizardWindow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ShowValueNotations.h"

#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

namespace {
SuperTextField* NumberField(QWidget* parent, int columns) {
  auto* field = new SuperTextField(parent);
  field->allowNumbersOnly = true;
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * columns + 16);
  field->setMaximumWidth(field->minimumWidth() + 20);
  return field;
}
}  // namespace

GroupWizardWindow::GroupWizardWindow(QWidget* anchor) : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Group Wizard"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 10);
  layout->setSpacing(8);
  auto* header = new QLabel(QStringLiteral("Modify group members:"), this);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  layout->addWidget(header);

  auto* form = new QGridLayout();
  form->setHorizontalSpacing(8);
  form->setColumnStretch(4, 1);
  form->addWidget(new QLabel(QStringLiteral("From:"), this), 0, 0, Qt::AlignRight);
  mFrom = NumberField(this, 5);
  mFrom->pinMax = GroupPattern::kHighestMember;
  mFrom->pinDuringEntry = true;
  mFrom->setAccessibleName(QStringLiteral("From"));
  form->addWidget(mFrom, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("To:"), this), 0, 2, Qt::AlignRight);
  mTo = NumberField(this, 5);
  mTo->pinMax = GroupPattern::kHighestMember;
  mTo->pinDuringEntry = true;
  mTo->setAccessibleName(QStringLiteral("To"));
  form->addWidget(mTo, 0, 3);
  form->addWidget(new QLabel(QStringLiteral("Using:"), this), 1, 0, Qt::AlignRight);
  mUsing = new SuperPopupMenu(this);
  mUsing->setAccessibleName(QStringLiteral("Using"));
  mUsing->RebuildMenu(QStringLiteral("0|Entire Range\n-\n2|Every Other\n3|Every 3rd\n4|Every 4th\n5|Every 5th\n"
                                     "6|Every 6th\n7|Every 7th\n8|Every 8th\n9|Every 9th\n10|Every 10th\n-\n"
                                     "1|Custom Pattern"),
                      QStringLiteral("\n"));
  form->addWidget(mUsing, 1, 1, 1, 3);
  layout->addLayout(form);

  // Three set/skip pairs, each count over its small caption.
  mPatternGroup = new QWidget(this);
  auto* pattern = new QGridLayout(mPatternGroup);
  pattern->setContentsMargins(0, 0, 0, 0);
  pattern->setHorizontalSpacing(6);
  pattern->setVerticalSpacing(0);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  for (int i = 0; i < 6; ++i) {
    const QString caption = i % 2 == 0 ? QStringLiteral("Set") : QStringLiteral("Skip");
    SuperTextField* field = NumberField(mPatternGroup, 3);
    field->setAccessibleName(caption + u' ' + QString::number(i / 2 + 1));
    pattern->addWidget(field, 0, i + 1);
    auto* label = new QLabel(caption, mPatternGroup);
    label->setFont(small);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pattern->addWidget(label, 1, i + 1);
    connect(field, &SuperTextField::TextChanged, this, &GroupWizardWindow::CalculatePreview);
    field->installEventFilter(this);
    mPattern << field;
  }
  pattern->setColumnMinimumWidth(0, form->itemAtPosition(0, 0)->widget()->sizeHint().width());
  pattern->setColumnStretch(7, 1);
  layout->addWidget(mPatternGroup);

  auto* preview = new QHBoxLayout();
  preview->addWidget(new QLabel(QStringLiteral("Preview:"), this));
  mPreview = new QLabel(this);
  mPreview->setFont(bold);
  mPreview->setAccessibleName(QStringLiteral("Preview"));
  // Room for the longest preview, 38 characters.
  mPreview->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QString(38, u'8')));
  preview->addWidget(mPreview, 1);
  layout->addLayout(preview);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  mCancel = new QPushButton(QStringLiteral("Cancel"), this);
  mReplace = new QPushButton(QStringLiteral("Replace"), this);
  mSubtract = new QPushButton(QStringLiteral("Subtract"), this);
  mAdd = new QPushButton(QStringLiteral("Add"), this);
  mAdd->setDefault(true);
  for (QPushButton* button : {mCancel, mReplace, mSubtract, mAdd}) {
    button->setMinimumWidth(72);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  connect(mCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(mAdd, &QPushButton::clicked, this, [this] { DoModify(GroupPattern::Mode::Add); });
  connect(mSubtract, &QPushButton::clicked, this, [this] { DoModify(GroupPattern::Mode::Subtract); });
  connect(mReplace, &QPushButton::clicked, this, [this] { DoModify(GroupPattern::Mode::Replace); });
  for (SuperTextField* field : {mFrom, mTo}) {
    connect(field, &SuperTextField::TextChanged, this, [this] {
      Validate();
      CalculatePreview();
    });
    field->installEventFilter(this);
  }
  connect(mUsing, &SuperPopupMenu::UserChanged, this, [this] {
    ShowPatternControls(mUsing->itemIndex() == 1);
    CalculatePreview();
  });

  setTabOrder(mFrom, mTo);
  setTabOrder(mTo, mUsing);
  QWidget* previous = mUsing;
  for (SuperTextField* field : mPattern) {
    setTabOrder(previous, field);
    previous = field;
  }
  for (QPushButton* button : {mCancel, mReplace, mSubtract, mAdd}) {
    setTabOrder(previous, button);
    previous = button;
  }

  // The menu builds its rows again when it is first shown: the whole range is chosen then too.
  const auto wholeRange = [this] {
    mUsing->setDisableChangeEvents(mUsing->disableChangeEvents() + 1);
    mUsing->setItemIndex(0);
    mUsing->setDisableChangeEvents(mUsing->disableChangeEvents() - 1);
  };
  wholeRange();
  connect(mUsing, &SuperPopupMenu::Opening, this, wholeRange);
  mPatternGroup->hide();
  Validate();
  CalculatePreview();
  adjustSize();

  if (anchor) {
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    QPoint place(corner.x() + (anchor->width() - width()) / 2, corner.y() + anchor->height() - 1);
    // Kept on the anchor's screen.
    if (const QScreen* screen = anchor->screen()) {
      const QRect room = screen->availableGeometry();
      place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - width())));
      place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(place);
  }
  mFrom->setFocus();
}

qint64 GroupWizardWindow::Member(const SuperTextField* field) {
  return std::clamp<qint64>(StringConversions::LeadingInteger(field->mText()), 0, GroupPattern::kHighestMember);
}

QList<qint64> GroupWizardWindow::GetPattern() const {
  const qint64 tag = mUsing->itemIndex();
  if (tag >= 2) return {1, tag - 1};
  QList<qint64> pattern;
  if (tag != 1) return pattern;
  for (const SuperTextField* field : mPattern) {
    if (field->mText().isEmpty()) break;
    bool ok = false;
    const qint64 count = field->mText().toLongLong(&ok);
    // A count beyond the members a group can have covers the whole range anyway.
    pattern << (ok ? std::min<qint64>(count, GroupPattern::kHighestMember) : GroupPattern::kHighestMember);
  }
  return pattern;
}

void GroupWizardWindow::Validate() {
  const bool possible = Member(mFrom) >= 1 && Member(mTo) >= 1;
  for (QPushButton* button : {mAdd, mSubtract, mReplace}) button->setEnabled(possible);
}

void GroupWizardWindow::CalculatePreview() {
  mPreview->setText(GroupPattern::Preview(Member(mFrom), Member(mTo), GetPattern()));
}

void GroupWizardWindow::ShowPatternControls(bool show) {
  if (show == mPatternGroup->isVisible()) return;
  mPatternGroup->setVisible(show);
  if (!show) {
    for (SuperTextField* field : mPattern) field->setMText(QString());
  }
  adjustSize();
}

void GroupWizardWindow::DoModify(GroupPattern::Mode mode) {
  const qint64 first = Member(mFrom);
  const qint64 last = Member(mTo);
  if (first >= 1 && last >= 1 && ModifyGroup) ModifyGroup(mode, first, last, GetPattern());
  close();
}

bool GroupWizardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    // From's range separators move on to To.
    static const QString kToTo = QStringLiteral(">-+ ");
    if (watched == mFrom && !key->text().isEmpty() && kToTo.contains(key->text())) {
      mTo->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void GroupWizardWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Frameless, so the window draws its own edge to stand apart from what lies under it.
void GroupWizardWindow::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), palette().color(QPalette::Window));
  g.setPen(palette().color(QPalette::Mid));
  g.drawRect(rect().adjusted(0, 0, -1, -1));
}
