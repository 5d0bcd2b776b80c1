#include "Resource.h"

#include "DebugExtensions.h"

std::shared_ptr<Resource> Resource::Clone() const {
  std::shared_ptr<Resource> copy = NewInstance();
  if (!copy) return nullptr;
  copy->directory = directory;
  copy->resID = resID;
  copy->resType = resType;
  copy->resModified = resModified;
  copy->resSize = resSize;
  copy->resName = resName;
  copy->listedName = listedName;
  copy->listedID = listedID;
  copy->SetStringValue(StringValue());
  return copy;
}

std::shared_ptr<Resource> Resource::CloneAsCompared() const {
  std::shared_ptr<Resource> copy = Clone();
  if (!copy) return nullptr;
  copy->newResID = newResID;
  copy->externalChanges = externalChanges;
  return copy;
}

QString Resource::FileExtension() const {
  DebugExtensions::Assert(QStringLiteral("Resource subclasses must implement FileExtension()"));
  return QString();
}

QString Resource::FileName() const { return (resName.isEmpty() ? QString::number(resID) : resName) + FileExtension(); }

QString Resource::IDString() const { return QString::number(resID); }

bool Resource::IsEqualTo(const Resource* other) const {
  if (!other) return false;
  if (resID != other->resID || newResID != other->newResID || resType != other->resType ||
      externalChanges != other->externalChanges) {
    return false;
  }
  try {
    return StringValue() == other->StringValue();
  } catch (const RecordLimitException&) {
    // A record its format cannot carry was edited past what any stored record holds.
    return false;
  }
}

void Resource::Load(ResourceLoadedDelegate delegate) { mResourceLoadedDelegate = std::move(delegate); }

std::shared_ptr<Resource> Resource::NewInstance() const {
  DebugExtensions::Assert(QStringLiteral("Resource subclasses must implement NewInstance()"));
  return nullptr;
}

QString Resource::Path() const {
  return directory + (!listedName.isEmpty() && listedID == resID ? listedName : FileName());
}

QString Resource::StoredPath() const { return (mOriginal ? *mOriginal : *this).Path(); }

void Resource::KeepListedName(const QString& fileName) {
  const bool own = fileName == FileName();
  listedName = own ? QString() : fileName;
  listedID = own ? -1 : resID;
}

void Resource::Revert() {
  if (!mOriginal) return;
  directory = mOriginal->directory;
  resID = mOriginal->resID;
  resModified = mOriginal->resModified;
  resSize = mOriginal->resSize;
  resName = mOriginal->resName;
}

void Resource::TakeReadCopy(Resource& read) {
  resModified = read.resModified;
  resSize = read.resSize;
  SetStringValue(read.StringValue());
  valid = read.valid;
  mOriginal = read.mOriginal;
}

void Resource::TakeWholeCopy(Resource& copy) {
  TakeReadCopy(copy);
  directory = copy.directory;
  resID = copy.resID;
  newResID = copy.newResID;
  resType = copy.resType;
  resName = copy.resName;
  listedName = copy.listedName;
  listedID = copy.listedID;
  externalChanges = copy.externalChanges;
}

bool Resource::Touched() const {
  if (!mOriginal) return true;
  return resID != mOriginal->resID || resModified != mOriginal->resModified ||
         resName.compare(mOriginal->resName, Qt::CaseInsensitive) != 0 || resType != mOriginal->resType;
}

void Resource::SetStringValue(const QByteArray& image) {
  mLoadedImage = image;
  DecodeImage(image);
}

bool Resource::PartialStoreAllowed() const {
  const std::optional<ByteRange> range = Range();
  if (!range || !mLoadedImage || mLoadedImage->size() != range->length) return false;
  return StringValue().size() == mLoadedImage->size();
}

std::optional<ByteRange> Resource::StoreRange() const {
  if (!PartialStoreAllowed()) return std::nullopt;
  return Range();
}
