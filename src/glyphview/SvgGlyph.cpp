#include "glyphview/SvgGlyph.h"

#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pl {

namespace {

// How deep data URLs inside data URLs are looked into; deeper is refused.
constexpr int kMaxNesting = 4;

QString ExternalReference(const QByteArray& svg, int depth);

bool StartsWithNoCase(QStringView text, QLatin1String prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

// The data of a data URL ("data:[type][;base64],data"), decoded.
QByteArray DataOfUrl(QStringView url) {
  const qsizetype comma = url.indexOf(QLatin1Char(','));
  if (comma < 0) return {};
  const QByteArray data = url.mid(comma + 1).toUtf8();
  if (url.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
    return QByteArray::fromBase64(data);
  return QByteArray::fromPercentEncoding(data);
}

// A data URL is the document's own, unless what it holds is a document that
// refers further (Qt draws an embedded SVG as a picture of its own).
QString DataUrlReference(QStringView url, int depth) {
  const QByteArray data = DataOfUrl(url);
  if (!data.trimmed().startsWith('<')) return {};
  if (depth >= kMaxNesting) return url.left(64).toString();
  return ExternalReference(data, depth + 1);
}

// An href's target: "#id" and empty are the document itself.
QString HrefReference(QStringView value, int depth) {
  const QStringView target = value.trimmed();
  if (target.isEmpty() || target.startsWith(QLatin1Char('#'))) return {};
  if (StartsWithNoCase(target, QLatin1String("data:"))) return DataUrlReference(target, depth);
  return target.toString();
}

// The text without the quotes around it, if it has them.
QStringView Unquoted(QStringView text) {
  text = text.trimmed();
  if (text.size() >= 2 && (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\'')) &&
      text.back() == text.front()) {
    return text.mid(1, text.size() - 2).trimmed();
  }
  return text;
}

// The target of the url(...) that starts at `at`; at is moved past it.
QStringView UrlAt(QStringView text, qsizetype& at) {
  at += 4;
  const qsizetype close = text.indexOf(QLatin1Char(')'), at);
  const QStringView target = Unquoted(text.mid(at, close < 0 ? -1 : close - at));
  at = close < 0 ? text.size() : close + 1;
  return target;
}

// The first url(...) in CSS or an attribute value whose target is not
// "#id", and what any @import names.
QString CssReference(QStringView text) {
  const qsizetype import = text.indexOf(QLatin1String("@import"), 0, Qt::CaseInsensitive);
  if (import >= 0) {
    const qsizetype end = text.indexOf(QLatin1Char(';'), import);
    const QStringView rule = text.mid(import + 7, end < 0 ? -1 : end - import - 7).trimmed();
    qsizetype at = 0;
    const QStringView target = StartsWithNoCase(rule, QLatin1String("url("))
                                   ? UrlAt(rule, at)
                                   : Unquoted(rule.left(rule.indexOf(QLatin1Char(' '))));
    return target.isEmpty() ? QStringLiteral("@import") : target.toString();
  }
  for (qsizetype at = 0;;) {
    at = text.indexOf(QLatin1String("url("), at, Qt::CaseInsensitive);
    if (at < 0) return {};
    const QStringView target = UrlAt(text, at);
    if (!target.startsWith(QLatin1Char('#'))) {
      return target.isEmpty() ? QStringLiteral("url()") : target.toString();
    }
  }
}

// The style sheet an <?xml-stylesheet?> names (its href), else all it says.
QString StylesheetReference(QStringView data) {
  const qsizetype href = data.indexOf(QLatin1String("href"), 0, Qt::CaseInsensitive);
  const qsizetype equals = href < 0 ? -1 : data.indexOf(QLatin1Char('='), href);
  if (equals >= 0) {
    QStringView value = data.mid(equals + 1).trimmed();
    if (!value.isEmpty() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))) {
      const qsizetype close = value.indexOf(value.front(), 1);
      if (close > 0) return value.mid(1, close - 1).toString();
    }
  }
  return data.trimmed().isEmpty() ? QStringLiteral("<?xml-stylesheet?>")
                                  : data.trimmed().toString();
}

QString ExternalReference(const QByteArray& svg, int depth) {
  QXmlStreamReader xml(svg);
  // Prefixes as written: an undeclared one must not hide an href.
  xml.setNamespaceProcessing(false);
  int inStyle = 0;  // depth inside <style> elements
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::DTD: {
        if (!xml.dtdSystemId().isEmpty()) return xml.dtdSystemId().toString();
        if (!xml.dtdPublicId().isEmpty()) return xml.dtdPublicId().toString();
        const auto entities = xml.entityDeclarations();
        for (const QXmlStreamEntityDeclaration& e : entities) {
          if (!e.systemId().isEmpty()) return e.systemId().toString();
          if (!e.publicId().isEmpty()) return e.publicId().toString();
        }
        break;
      }
      case QXmlStreamReader::EntityReference:
        return QLatin1Char('&') + xml.name().toString() + QLatin1Char(';');
      case QXmlStreamReader::ProcessingInstruction:
        if (xml.processingInstructionTarget().compare(QLatin1String("xml-stylesheet"),
                                                      Qt::CaseInsensitive) == 0) {
          return StylesheetReference(xml.processingInstructionData());
        }
        break;
      case QXmlStreamReader::StartElement: {
        const QStringView name = xml.qualifiedName();
        if (inStyle > 0 || name == QLatin1String("style") || name.endsWith(QLatin1String(":style")))
          ++inStyle;
        const auto attributes = xml.attributes();
        for (const QXmlStreamAttribute& a : attributes) {
          const QStringView attribute = a.qualifiedName();
          QString found;
          if (attribute == QLatin1String("href") || attribute.endsWith(QLatin1String(":href"))) {
            found = HrefReference(a.value(), depth);
          } else {
            found = CssReference(a.value());
          }
          if (!found.isEmpty()) return found;
        }
        break;
      }
      case QXmlStreamReader::EndElement:
        if (inStyle > 0) --inStyle;
        break;
      case QXmlStreamReader::Characters:
        if (inStyle > 0) {
          QString found = CssReference(xml.text());
          if (!found.isEmpty()) return found;
        }
        break;
      default:
        break;
    }
  }
  return {};
}

// Whether the root's own attributes set its colour.
bool SetsOwnColour(const QXmlStreamAttributes& attributes) {
  if (attributes.hasAttribute(QLatin1String("color"))) return true;
  const QStringView style = attributes.value(QLatin1String("style"));
  for (const QStringView declaration : style.split(QLatin1Char(';'))) {
    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
    if (colon >= 0 && declaration.left(colon).trimmed().compare(QLatin1String("color"),
                                                                Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}

// Whether a rule's selectors name one of the text classes of the colour
// scheme that icon themes of one colour carry (".ColorScheme-Text" and
// kin), which a desktop fills with its own text colour.
bool NamesTextClass(QStringView selectors) {
  static const QLatin1String kTextClasses[] = {
      QLatin1String(".ColorScheme-Text"), QLatin1String(".ColorScheme-ButtonText"),
      QLatin1String(".ColorScheme-ViewText"), QLatin1String(".ColorScheme-WindowText")};
  for (QStringView selector : selectors.split(QLatin1Char(','))) {
    selector = selector.trimmed();
    for (const QLatin1String& name : kTextClasses)
      if (selector == name) return true;
  }
  return false;
}

// A style sheet with the colour of its text-class rules made colour; other
// rules and everything else as written.
QString RecolourTextClasses(QStringView css, const QString& colour) {
  QString out;
  out.reserve(css.size());
  qsizetype at = 0;
  while (at < css.size()) {
    const qsizetype open = css.indexOf(QLatin1Char('{'), at);
    const qsizetype close = open < 0 ? -1 : css.indexOf(QLatin1Char('}'), open);
    if (close < 0) break;
    out += css.mid(at, open + 1 - at);
    const QStringView body = css.mid(open + 1, close - open - 1);
    if (!NamesTextClass(css.mid(at, open - at))) {
      out += body;
    } else {
      QStringList declarations;
      for (const QStringView declaration : body.split(QLatin1Char(';'))) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        const bool isColour = colon >= 0 && declaration.left(colon).trimmed().compare(
                                                QLatin1String("color"), Qt::CaseInsensitive) == 0;
        declarations << (isColour ? QStringLiteral("color:") + colour : declaration.toString());
      }
      out += declarations.join(QLatin1Char(';'));
    }
    out += QLatin1Char('}');
    at = close + 1;
  }
  out += css.mid(at);
  return out;
}

}  // namespace

QString SvgExternalReference(const QByteArray& svg) { return ExternalReference(svg, 0); }

bool UsesCurrentColour(const QByteArray& svg) {
  // The only spelling Qt's SVG reader takes.
  return svg.contains("currentColor");
}

QByteArray SvgInColour(const QByteArray& svg, const QColor& colour) {
  if (!colour.isValid()) return svg;
  QXmlStreamReader in(svg);
  in.setNamespaceProcessing(false);
  QByteArray out;
  QXmlStreamWriter writer(&out);
  bool root = true;
  int inStyle = 0;
  const QString name = colour.name(QColor::HexRgb);
  while (!in.atEnd()) {
    const QXmlStreamReader::TokenType token = in.readNext();
    if (token == QXmlStreamReader::Invalid) break;
    // No declaration: the bytes written are UTF-8, which needs none.
    if (token == QXmlStreamReader::StartDocument) continue;
    const bool style = in.name() == QLatin1String("style");
    if (token == QXmlStreamReader::StartElement && style) ++inStyle;
    if (token == QXmlStreamReader::EndElement && style && inStyle > 0) --inStyle;
    // The colour scheme's text classes set the colour on the shapes
    // themselves, over the one the root passes down.
    if (token == QXmlStreamReader::Characters && inStyle > 0) {
      const QString css = RecolourTextClasses(in.text(), name);
      if (in.isCDATA())
        writer.writeCDATA(css);
      else
        writer.writeCharacters(css);
      continue;
    }
    writer.writeCurrentToken(in);
    if (root && in.isStartElement()) {
      root = false;
      if (!SetsOwnColour(in.attributes())) writer.writeAttribute(QStringLiteral("color"), name);
    }
  }
  if (in.hasError() || writer.hasError()) return svg;
  return out;
}

QImage DrawSvg(const QByteArray& svg, QSize size, const QColor& colour) {
  QSvgRenderer renderer(UsesCurrentColour(svg) ? SvgInColour(svg, colour) : svg);
  return DrawSvg(renderer, size);
}

QImage DrawSvg(QSvgRenderer& renderer, QSize size) {
  if (!renderer.isValid() || size.isEmpty()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), size));
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace pl
