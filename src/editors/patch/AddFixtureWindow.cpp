#include "AddFixtureWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "AddFixtureDefinitionsWindow.h"
#include "PatchList.h"
#include "fixtures/FixtureLibrary.h"

namespace {
// Item data: the row's kind, and for a mode row the mode itself.
constexpr int kAddFixtureModeRole = Qt::UserRole + 1;
constexpr int kAddFixtureFilledRole = Qt::UserRole + 2;
}  // namespace

AddFixtureWindow::AddFixtureWindow(FixtureLibrary& library, qint64 startingFixture, qint64 startingChannel,
                                   quint32 modeUUID, QWidget* parent)
    : QDialog(parent), mLibrary(library) {
  setWindowTitle(QStringLiteral("Add Fixtures"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);

  mSearch = new QLineEdit(this);
  mSearch->setPlaceholderText(QStringLiteral("Search"));
  mSearch->setClearButtonEnabled(true);
  outer->addWidget(mSearch);

  mTree = new QTreeWidget(this);
  mTree->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Channels")});
  mTree->header()->setStretchLastSection(false);
  mTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  mTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  mTree->setMinimumSize(280, 160);
  outer->addWidget(mTree, 1);

  mDetails = new QLabel(this);
  mDetails->setWordWrap(true);
  mDetails->setTextFormat(Qt::PlainText);
  outer->addWidget(mDetails);

  mPlacement = new QWidget(this);
  auto* form = new QFormLayout(mPlacement);
  form->setContentsMargins(0, 0, 0, 0);
  mFixture = new QSpinBox(this);
  mFixture->setRange(1, PatchList::kMaxNumber);
  mFixture->setValue(int(qBound<qint64>(1, startingFixture, PatchList::kMaxNumber)));
  form->addRow(QStringLiteral("Starting Fixture:"), mFixture);
  mChannel = new QSpinBox(this);
  mChannel->setRange(1, PatchList::kMaxNumber);
  mChannel->setValue(int(qBound<qint64>(1, startingChannel, PatchList::kMaxNumber)));
  form->addRow(QStringLiteral("Starting at Channel:"), mChannel);
  mCount = new QSpinBox(this);
  mCount->setRange(1, PatchList::kMaxNumber);
  mCount->setValue(1);
  form->addRow(QStringLiteral("Fixtures to Add:"), mCount);
  auto* spacingRow = new QHBoxLayout();
  mSpacing = new QComboBox(this);
  mSpacing->addItems({QStringLiteral("Tightest Fit"), QStringLiteral("Skipping"), QStringLiteral("Advancing")});
  mSpacingN = new QSpinBox(this);
  mSpacingN->setRange(0, PatchList::kMaxNumber);
  spacingRow->addWidget(mSpacing, 1);
  spacingRow->addWidget(mSpacingN);
  form->addRow(QStringLiteral("Spacing:"), spacingRow);
  outer->addWidget(mPlacement);

  mButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* definitions =
      mButtons->addButton(QStringLiteral("Add Fixture Definitions\u2026"), QDialogButtonBox::HelpRole);
  connect(definitions, &QPushButton::clicked, this, [this] {
    AddFixtureDefinitionsWindow window(this);
    window.exec();
    // Files put into the folder meanwhile show at once.
    mLibrary.LoadAvailableFixtures();
  });
  mButtons->addButton(QStringLiteral("Add"), QDialogButtonBox::AcceptRole);
  connect(mButtons, &QDialogButtonBox::accepted, this, &AddFixtureWindow::Add);
  connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  outer->addWidget(mButtons);

  connect(mTree, &QTreeWidget::itemExpanded, this, &AddFixtureWindow::FillManufacturer);
  connect(mTree, &QTreeWidget::currentItemChanged, this, &AddFixtureWindow::UpdateState);
  connect(mTree, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (SelectedMode()) Add();
  });
  connect(mSpacing, &QComboBox::currentIndexChanged, this, &AddFixtureWindow::UpdateState);
  connect(mSearch, &QLineEdit::textChanged, this, &AddFixtureWindow::Filter);
  connect(&mLibrary, &FixtureLibrary::Loaded, this, [this] {
    const DMXMode* mode = SelectedMode();
    const quint32 uuid = mode ? mode->uuid : 0;
    Fill();
    if (uuid) SelectMode(uuid);
  });
  Fill();
  if (modeUUID) SelectMode(modeUUID);
  UpdateState();
  resize(sizeHint().expandedTo(QSize(420, 480)));
}

void AddFixtureWindow::SetModeOnly() {
  mPlacement->hide();
  setWindowTitle(QStringLiteral("Choose Fixture"));
}

QPushButton* AddFixtureWindow::AddButton() const {
  for (QAbstractButton* button : mButtons->buttons())
    if (mButtons->buttonRole(button) == QDialogButtonBox::AcceptRole) return qobject_cast<QPushButton*>(button);
  return nullptr;
}

void AddFixtureWindow::Fill() {
  mTree->clear();
  std::map<QString, QString> manufacturers;  // folded name → name as written first
  for (const auto& definition : mLibrary.availableFixtureDefinitions()) {
    const QString name = definition->manufacturer.isEmpty() ? QStringLiteral("Unknown") : definition->manufacturer;
    manufacturers.emplace(name.toCaseFolded(), name);
  }
  for (const auto& [folded, name] : manufacturers) {
    auto* item = new QTreeWidgetItem(mTree, {name});
    item->setData(0, kAddFixtureFilledRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
  }
}

void AddFixtureWindow::FillManufacturer(QTreeWidgetItem* item) {
  if (!item || item->parent() || item->data(0, kAddFixtureFilledRole).toBool()) return;
  item->setData(0, kAddFixtureFilledRole, true);
  const QString manufacturer = item->text(0);
  for (const auto& definition : mLibrary.availableFixtureDefinitions()) {
    const QString name = definition->manufacturer.isEmpty() ? QStringLiteral("Unknown") : definition->manufacturer;
    if (name.compare(manufacturer, Qt::CaseInsensitive) != 0) continue;
    auto* fixture = new QTreeWidgetItem(item, {definition->name});
    fixture->setFlags(fixture->flags() & ~Qt::ItemIsSelectable);
    for (const auto& mode : definition->modes) {
      auto* row = new QTreeWidgetItem(fixture, {mode->name, QString::number(mode->channels)});
      row->setData(0, kAddFixtureModeRole, QVariant::fromValue(static_cast<void*>(mode.get())));
      row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  item->sortChildren(0, Qt::AscendingOrder);
}

const DMXMode* AddFixtureWindow::SelectedMode() const {
  const QTreeWidgetItem* item = mTree->currentItem();
  if (!item) return nullptr;
  return static_cast<const DMXMode*>(item->data(0, kAddFixtureModeRole).value<void*>());
}

bool AddFixtureWindow::SelectMode(quint32 uuid) {
  DMXMode* mode = mLibrary.AvailableFixtureModeWithUUID(uuid);
  if (!mode || !mode->fixtureDefinition) return false;
  for (int i = 0; i < mTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* manufacturer = mTree->topLevelItem(i);
    FillManufacturer(manufacturer);
    for (int f = 0; f < manufacturer->childCount(); ++f)
      for (int m = 0; m < manufacturer->child(f)->childCount(); ++m) {
        QTreeWidgetItem* row = manufacturer->child(f)->child(m);
        if (row->data(0, kAddFixtureModeRole).value<void*>() != mode) continue;
        manufacturer->setExpanded(true);
        manufacturer->child(f)->setExpanded(true);
        mTree->setCurrentItem(row);
        mTree->scrollToItem(row);
        return true;
      }
  }
  return false;
}

void AddFixtureWindow::UpdateState() {
  const DMXMode* mode = SelectedMode();
  if (QPushButton* add = AddButton()) add->setEnabled(mode != nullptr);
  mSpacingN->setEnabled(mSpacing->currentIndex() != PatchList::kTightestFit);
  if (!mode || !mode->fixtureDefinition) {
    mDetails->setText(QStringLiteral("Choose a fixture mode."));
    return;
  }
  const AvailableFixtureDefinition& definition = *mode->fixtureDefinition;
  mDetails->setText(QStringLiteral("%1 %2, %3: %4 channel%5")
                        .arg(definition.manufacturer, definition.name, mode->name)
                        .arg(mode->channels)
                        .arg(mode->channels == 1 ? QString() : QStringLiteral("s")));
}

void AddFixtureWindow::Filter(const QString& text) {
  for (int i = 0; i < mTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* manufacturer = mTree->topLevelItem(i);
    if (!text.isEmpty()) FillManufacturer(manufacturer);
    bool any = manufacturer->text(0).contains(text, Qt::CaseInsensitive);
    for (int f = 0; f < manufacturer->childCount(); ++f) {
      QTreeWidgetItem* fixture = manufacturer->child(f);
      const bool match = any || fixture->text(0).contains(text, Qt::CaseInsensitive);
      fixture->setHidden(!match);
      any = any || match;
    }
    manufacturer->setHidden(!any && !text.isEmpty());
    if (!text.isEmpty() && any) manufacturer->setExpanded(true);
  }
}

void AddFixtureWindow::Add() {
  const DMXMode* mode = SelectedMode();
  if (!mode) return;
  const qint64 step = PatchList::Step(mSpacing->currentIndex(), mode->channels, mSpacingN->value());
  emit AddFixture(mode, mFixture->value(), mChannel->value(), mCount->value(), step);
  accept();
}
