// The pixels of a picture as text, for the end-to-end scenarios to compare
// what the program wrote with its source:
//
//   pixels png FILE        the pixels of a PNG file, as Qt reads it
//   pixels svg FILE SIZE   an SVG file drawn by plain QSvgRenderer, SIZE
//                          pixels high, in its own colours
//
// Prints "WIDTH HEIGHT", then a line of AARRGGBB values (hex, unpremultiplied)
// for each row. Exit code 1 when the picture cannot be read.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  QImage image;
  if (args.size() == 3 && args[1] == QLatin1String("png")) {
    image.load(args[2], "png");
  } else if (args.size() == 4 && args[1] == QLatin1String("svg")) {
    QSvgRenderer renderer(args[2]);
    const int height = args[3].toInt();
    const QSizeF own = renderer.viewBoxF().size();
    if (renderer.isValid() && height > 0 && own.height() > 0) {
      const int width = int(std::round(height * own.width() / own.height()));
      image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      renderer.render(&painter, QRectF(0, 0, width, height));
    }
  }
  if (image.isNull()) return 1;
  image = image.convertToFormat(QImage::Format_ARGB32);
  QTextStream out(stdout);
  out << image.width() << ' ' << image.height() << '\n';
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      out << QStringLiteral("%1").arg(image.pixel(x, y), 8, 16, QLatin1Char('0'))
          << (x + 1 < image.width() ? ' ' : '\n');
    }
  }
  return 0;
}
