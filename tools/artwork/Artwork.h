#pragma once

#include <QString>

// Each writes its files into dir (which must exist) and returns the number
// written; a failure is printed and gives -1.
int MakePictures(const QString& dir);
int MakeSamples(const QString& dir);
// The application icon for the hicolor theme: PNG sizes and a scalable SVG.
int MakeIcons(const QString& dir);
