#pragma once
// The nine tab captions in tab order, letter for letter, as the window tests expect them.

#include <QStringList>

inline const QStringList kCaptions = {
    "Screw Data (in)",        "Screw Data (mm)",           "Counterbored Holes",
    "Right-Angled Triangles", "Trigonometry Functions",    "Decimal Equivalents",
    "Box Wrench Clearance",   "Open End Wrench Clearance", "Socket Wrendh Clearance"};
