#pragma once

#include <QtGlobal>

// Integer arithmetic shared by the cover flow's scene, motion and renderer,
// so that a frame comes out the same on every machine.
//
// Lengths carry 10 fraction bits (1024 is one pixel); angles are 1024ths of
// a full turn (256 is a quarter turn); sines and cosines are scaled by 1024.

// The sine of an angle, read from a table of 65 sector middles and
// interpolated linearly inside the sector.
int flowSin(int angle);
// flowSin of the angle plus a quarter turn.
int flowCos(int angle);
// Product of two fixed-point values.
int flowMul(qint64 a, qint64 b);
// Quotient of two fixed-point values; the caller makes sure b is not zero
// (a zero divisor gives 0).
int flowDiv(qint64 a, qint64 b);
// Entry i (0 to 64) of the sine table: the sine, scaled by 1024 and rounded
// down, at the middle of the i-th 16-step sector.
int flowSinTable(int i);
