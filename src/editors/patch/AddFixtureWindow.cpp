#include "AddFixtureWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "AddFixtureDefinitionsWindow.h"
#include "FixturePreview.h"
#include "FixturePreviewView.h"
#include "ModalAnswer.h"
#include "PatchList.h"
#include "base/SuperListHeader.h"
#include "fixtures/FixtureLibrary.h"

namespace {
// Item data: the row's kind, and for a mode row the mode itself.
constexpr int kAddFixtureModeRole = Qt::UserRole + 1;
constexpr int kAddFixtureFilledRole = Qt::UserRole + 2;
constexpr int kAddFixtureKeyRole = Qt::UserRole + 3;  // a manufacturer row's key in the index

QString AddFixtureManufacturerName(const AvailableFixtureDefinition& definition) {
  return definition.manufacturer.isEmpty() ? QStringLiteral("Unknown") : definition.manufacturer;
}
}  // namespace

bool AddFixtureWindow::ListOrder::operator()(const QString& a, const QString& b) const {
  const int caseless = a.compare(b, Qt::CaseInsensitive);
  return caseless != 0 ? caseless < 0 : a < b;
}

const AvailableFixtureDefinition* AddFixtureWindow::ListedFixture::Definition() const {
  return modes.empty() ? latest : modes.begin()->second->fixtureDefinition;
}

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
  SuperListHeader::Install(*mTree);
  mTree->setHeaderLabels({QStringLiteral("Fixture"), QStringLiteral("Channels")});
  mTree->header()->setStretchLastSection(false);
  mTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  mTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  mTree->setMinimumSize(240, 160);
  mPreview = new FixturePreviewView([this](const QString& address) { return PreviewPicture(address); }, this);
  mPreview->setObjectName(QStringLiteral("PreviewView"));
  // Links select a fixture of the grid; nothing is followed or run.
  mPreview->setOpenLinks(false);
  mPreview->setOpenExternalLinks(false);
  mPreview->setMinimumSize(200, 160);
  connect(mPreview, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const qsizetype cell = FixturePreview::CellFromLink(link.toString());
    if (cell >= 0) SelectFixture(mCurrentManufacturer, int(cell));
  });
  auto* lists = new QHBoxLayout();
  lists->addWidget(mTree, 3);
  lists->addWidget(mPreview, 2);
  outer->addLayout(lists, 1);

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
    // The window may go while the one over it is up, and take it along.
    const QPointer<AddFixtureDefinitionsWindow> definitionsWindow(new AddFixtureDefinitionsWindow(this));
    const bool stayed = ModalAnswer::About(this, [&] { definitionsWindow->exec(); });
    delete definitionsWindow.data();
    if (!stayed) return;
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
    // The library has replaced its definitions by now; the selected row's mode is still held by
    // mListed until the list is filled again.
    const DMXMode* mode = SelectedMode();
    const quint32 uuid = mode ? mode->uuid : 0;
    Fill();
    if (uuid) SelectMode(uuid);
    UpdateState();
  });
  Fill();
  if (modeUUID) SelectMode(modeUUID);
  UpdateState();
  resize(sizeHint().expandedTo(QSize(420, 480)));
}

QString AddFixtureWindow::EmptyLibraryText() {
  return QStringLiteral(
      "The fixture library has no definitions yet. Press \u201cAdd Fixture Definitions\u2026\u201d to see how "
      "to add GDTF fixture definitions.");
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
  mIndex.clear();
  mListed = mLibrary.availableFixtureDefinitions();
  for (const auto& definition : mListed) {
    const QString name = AddFixtureManufacturerName(*definition);
    ListedManufacturer& manufacturer = mIndex[name.toCaseFolded()];
    if (manufacturer.name.isEmpty()) manufacturer.name = name;
    ListedFixture& fixture = manufacturer.fixtures[definition->name];
    fixture.latest = definition.get();
    for (const auto& mode : definition->modes) fixture.modes[mode->name] = mode.get();
  }
  for (const auto& [key, manufacturer] : mIndex) {
    auto* item = new QTreeWidgetItem(mTree, {manufacturer.name});
    item->setData(0, kAddFixtureKeyRole, key);
    item->setData(0, kAddFixtureFilledRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

void AddFixtureWindow::FillManufacturer(QTreeWidgetItem* item) {
  if (!item || item->parent() || item->data(0, kAddFixtureFilledRole).toBool()) return;
  item->setData(0, kAddFixtureFilledRole, true);
  const auto manufacturer = mIndex.find(item->data(0, kAddFixtureKeyRole).toString());
  if (manufacturer == mIndex.end()) return;
  for (const auto& [name, listed] : manufacturer->second.fixtures) {
    auto* fixture = new QTreeWidgetItem(item, {name});
    for (const auto& [modeName, mode] : listed.modes) {
      auto* row = new QTreeWidgetItem(fixture, {modeName, QString::number(mode->channels)});
      row->setData(0, kAddFixtureModeRole, QVariant::fromValue(static_cast<void*>(const_cast<DMXMode*>(mode))));
      row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

const AddFixtureWindow::ListedFixture* AddFixtureWindow::FixtureOfRow(const QTreeWidgetItem* item) const {
  if (!item || !item->parent() || item->parent()->parent()) return nullptr;
  const auto manufacturer = mIndex.find(item->parent()->data(0, kAddFixtureKeyRole).toString());
  if (manufacturer == mIndex.end()) return nullptr;
  const auto fixture = manufacturer->second.fixtures.find(item->text(0));
  return fixture == manufacturer->second.fixtures.end() ? nullptr : &fixture->second;
}

const DMXMode* AddFixtureWindow::SelectedMode() const {
  const QTreeWidgetItem* item = mTree->currentItem();
  if (!item) return nullptr;
  return static_cast<const DMXMode*>(item->data(0, kAddFixtureModeRole).value<void*>());
}

bool AddFixtureWindow::SelectMode(quint32 uuid) {
  if (uuid == 0) return false;
  // The last listed mode with that id in library order; a mode replaced by a later one of the same
  // name is not listed.
  const DMXMode* mode = nullptr;
  for (auto definition = mListed.rbegin(); definition != mListed.rend() && !mode; ++definition) {
    for (auto candidate = (*definition)->modes.rbegin(); candidate != (*definition)->modes.rend(); ++candidate) {
      if ((*candidate)->uuid != uuid) continue;
      const auto manufacturer = mIndex.find(AddFixtureManufacturerName(**definition).toCaseFolded());
      const ListedFixture& fixture = manufacturer->second.fixtures.at((*definition)->name);
      if (fixture.modes.at((*candidate)->name) != candidate->get()) continue;
      mode = candidate->get();
      break;
    }
  }
  if (!mode) return false;
  for (int i = 0; i < mTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* manufacturer = mTree->topLevelItem(i);
    if (manufacturer->data(0, kAddFixtureKeyRole).toString() !=
        AddFixtureManufacturerName(*mode->fixtureDefinition).toCaseFolded())
      continue;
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

FixturePreview::Picture AddFixtureWindow::Thumbnail(const AvailableFixtureDefinition* definition) {
  if (!definition || definition->thumbnail.isEmpty()) return {};
  const QString file = definition->directory + QLatin1Char('/') + definition->thumbnail + QStringLiteral(".png");
  const QString address = QStringLiteral("thumbnail:%1").arg(qHash(file));
  // Only the picture's header is read here, for its size; the picture itself when it comes into view.
  if (!mThumbnails.contains(address)) {
    const QSize size = QImageReader(file).size();
    mThumbnails.insert(address, {file, size.isValid() && !size.isEmpty() ? size : QSize(), QImage()});
  }
  const QSize size = mThumbnails.value(address).size;
  return size.isValid() ? FixturePreview::Picture{address, size} : FixturePreview::Picture{};
}

QImage AddFixtureWindow::PreviewPicture(const QString& address) {
  const auto known = mThumbnails.find(address);
  if (known == mThumbnails.end() || !known->size.isValid()) return {};
  // Each picture is read and scaled once; later pages of the dialog reuse it.
  if (known->picture.isNull()) {
    QImage picture(known->file);
    if (picture.isNull()) {
      // A picture whose header reads but whose data does not: an empty space of its size, not the
      // viewer's broken-picture sign.
      picture = QImage(known->size.boundedTo(QSize(320, 320)), QImage::Format_ARGB32_Premultiplied);
      picture.fill(Qt::transparent);
    }
    known->picture = picture.width() > 320 ? picture.scaledToWidth(320, Qt::SmoothTransformation) : picture;
  }
  return known->picture;
}

void AddFixtureWindow::DisplayPreview() {
  const FixturePreview::Colours colours{palette().color(QPalette::Base).name(), palette().color(QPalette::Text).name(),
                                        palette().color(QPalette::Mid).name()};
  const QTreeWidgetItem* item = mTree->currentItem();
  if (!item) {
    mPreview->setHtml(FixturePreview::EmptyPage(colours));
    return;
  }
  if (const DMXMode* mode = SelectedMode()) {
    // The names as the list shows them: the row may merge definitions of one manufacturer and name.
    const QTreeWidgetItem* fixture = item->parent();
    mPreview->setHtml(FixturePreview::ModePage(Thumbnail(mode->fixtureDefinition), fixture->parent()->text(0),
                                               fixture->text(0), mode->name, mode->channels, colours));
    return;
  }
  if (item->parent()) {
    const ListedFixture* fixture = FixtureOfRow(item);
    const AvailableFixtureDefinition* definition = fixture ? fixture->Definition() : nullptr;
    mCurrentManufacturer = item->parent()->text(0);
    mPreview->setHtml(FixturePreview::FixturePage(Thumbnail(definition), mCurrentManufacturer, item->text(0),
                                                  definition ? definition->description : QString(), colours));
    return;
  }
  mCurrentManufacturer = item->text(0);
  FillManufacturer(const_cast<QTreeWidgetItem*>(item));
  QList<FixturePreview::Cell> cells;
  for (int f = 0; f < item->childCount(); ++f) {
    const ListedFixture* fixture = FixtureOfRow(item->child(f));
    cells.append({item->child(f)->text(0), Thumbnail(fixture ? fixture->Definition() : nullptr)});
  }
  mPreview->setHtml(FixturePreview::ManufacturerPage(cells, colours));
}

bool AddFixtureWindow::SelectFixture(const QString& manufacturer, int n) {
  for (int i = 0; i < mTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = mTree->topLevelItem(i);
    if (item->text(0) != manufacturer) continue;
    FillManufacturer(item);
    if (n < 0 || n >= item->childCount()) return false;
    item->setExpanded(true);
    mTree->setCurrentItem(item->child(n));
    mTree->scrollToItem(item->child(n));
    return true;
  }
  return false;
}

void AddFixtureWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && mPreview) DisplayPreview();
}

void AddFixtureWindow::UpdateState() {
  DisplayPreview();
  const DMXMode* mode = SelectedMode();
  if (QPushButton* add = AddButton()) add->setEnabled(mode != nullptr);
  mSpacingN->setEnabled(mSpacing->currentIndex() != PatchList::kTightestFit);
  if (!mode || !mode->fixtureDefinition) {
    mDetails->setText(mIndex.empty() ? EmptyLibraryText() : QStringLiteral("Choose a fixture mode."));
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
