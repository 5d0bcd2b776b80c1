#pragma once
// A small read-only element tree of a GDTF description. It keeps attributes in the order they are
// written (the attribute copies of geometries and models depend on it), which QDom does not.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "transport/XmlScanner.h"

namespace GDTFHelpers {

class XmlElement {
 public:
  // Deeper documents are refused, as the device replies are: no GDTF tree comes near it, and it
  // bounds every recursion over the tree.
  static constexpr int kMaxDepth = XmlScanner::kMaxDepth;

  // The root element of the document, or null when the text is no well-formed XML, declares a
  // DTD (with its entities) or nests deeper than kMaxDepth; `error` then says why.
  static std::shared_ptr<const XmlElement> Parse(const QByteArray& text, QString* error = nullptr);

  const QString& name() const { return mName; }
  const QList<std::pair<QString, QString>>& attributes() const { return mAttributes; }
  // The attribute's value; empty text when it is absent.
  QString Attribute(QStringView attributeName) const;
  const std::vector<std::unique_ptr<XmlElement>>& children() const { return mChildren; }
  // The child elements of the given name, in document order.
  QList<const XmlElement*> Children(QStringView childName) const;
  // The elements reached by a relative path of names separated by "/" ("DMXModes/DMXMode").
  QList<const XmlElement*> Path(QStringView path) const;
  // Every element of this element's document with the given name, in document order ("//Emitter").
  QList<const XmlElement*> DocumentElements(QStringView elementName) const;
  const XmlElement* parent() const { return mParent; }

 private:
  QString mName;
  QList<std::pair<QString, QString>> mAttributes;
  std::vector<std::unique_ptr<XmlElement>> mChildren;
  XmlElement* mParent = nullptr;
};

}  // namespace GDTFHelpers
