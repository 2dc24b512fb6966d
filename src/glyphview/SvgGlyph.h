#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QSvgRenderer;

namespace pl {

// SVG glyphs come from icon sets that nobody here made: an SVG may name
// other files (a picture by its path, a style sheet, an external entity),
// which Qt would read while drawing it. A glyph draws only what its own file
// holds, so such a document is refused before Qt sees it.
//
// The first reference of an SVG document to anything outside it, as the
// document writes it ("../icons/close32.png"); empty when there is none.
// References are:
// - an "href" attribute (of any prefix: xlink:href) other than "#id" or a
//   "data:" URL; a data URL that holds a document is looked into as well;
// - a "url(...)" other than "url(#id)" in any attribute value (style, fill)
//   or in a <style> element, and an "@import" there;
// - a DOCTYPE that names an external subset (SYSTEM or PUBLIC), an external
//   entity, or a reference to an entity the document does not declare;
// - an <?xml-stylesheet?> instruction.
// A document that is no well-formed XML gives "" too: Qt refuses it itself.
QString SvgExternalReference(const QByteArray& svg);

// Whether the document draws anything in currentColor.
bool UsesCurrentColour(const QByteArray& svg);

// The document with currentColor meaning colour: the colour its root
// inherits, as a page around it would give it (a colour the document sets on
// its root itself stays), and the colour of the text classes of a colour
// scheme (".ColorScheme-Text" and kin), which themes of one colour set in a
// style sheet for a desktop to fill in. The document as it is when that
// cannot be done.
QByteArray SvgInColour(const QByteArray& svg, const QColor& colour);

// The SVG drawn at size into a transparent ARGB32 picture, currentColor in
// colour (invalid: the document's own, black). Null when the document is no
// SVG Qt can draw.
QImage DrawSvg(const QByteArray& svg, QSize size, const QColor& colour = {});
// The same for a document Qt has read already, in its own colours.
QImage DrawSvg(QSvgRenderer& renderer, QSize size);

}  // namespace pl
