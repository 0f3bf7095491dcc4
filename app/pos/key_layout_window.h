#pragma once
// The key layout editor, window 83 "Touch-Kassa": the 25 article keys of one
// key layer as toggle buttons with the layer arrows, the article list with
// its search field, and the caption, colour and close buttons. Key n of the
// layer at TillState.TouchKeyPageOffset stands for the row of
// `Tastenbelegung` numbered offset + n. Also the small progress window 50
// shown while a whole layer is written.
#include <QString>

namespace vendrana::pos {

enum KeyLayoutControl {
    KeyLayoutPrevious = 6300,
    KeyLayoutFirstKey = 6301, // 6301..6325 the keys of the layer
    KeyLayoutLastKey = 6325,
    KeyLayoutNext = 6326,
    KeyLayoutSearchCaption = 6340,
    KeyLayoutSearch = 6341,
    KeyLayoutArticles = 6350,
    KeyLayoutCaptionButton = 6397,
    KeyLayoutColourButton = 6398,
    KeyLayoutClose = 6399,
};

enum KeyLayerProgressControl { KeyLayerProgressBar = 5818, KeyLayerProgressText = 5819 };

inline constexpr int KeyLayoutStatusBar = 90;

// Builds window 83 over the main window and shows the first layer (offset 0)
// and every article. An empty table first gets its first layer (rows 1..25,
// one transaction, with the progress window). A failed read of the table is
// reported once, inserts nothing and leaves the keys blank at offset 0.
// False when the window could not be opened.
bool OpenTouchKeyLayoutWindow();

// What showing a layer found.
struct [[nodiscard]] ShownLayer {
    bool ok = false;
    bool anyKeyAssigned = false; // a key of the layer holds an article
};
// Shows the layer at `offset` on keys 6301..6325: captions and colours of
// its rows (a key without colours, or without a row, light grey with black
// text), every key released. Sets TillState.TouchKeyPageOffset and
// TillState.TouchKeyCount (the rows that exist). A failed read is reported
// at `place` and shows the first layer's keys blank at offset 0.
ShownLayer ShowKeyLayer(int offset, int place);

// Every key blank (light grey, black text) and released; offset 0, count 0:
// what the window shows when the table could not be read.
void BlankKeyLayer();

// Paints one key: caption, text and background colour.
void PaintLayoutKey(int key, const QString& caption, int textColour, int backColour);

// Refills the article list with the articles whose description contains
// `text` (all for an empty text). A failed read is reported at `place`.
// Returns the rows listed.
int FillKeyLayoutArticles(const QString& text, int place);

// Window 50 "Tastaturbelegung" with `text` over its bar 0..25; false when it
// could not be opened. The bar moves with MoveKeyLayerProgress.
bool OpenKeyLayerProgressWindow(const QString& text = QStringLiteral("Neue Tastaturebene wird angelegt"));
void MoveKeyLayerProgress(int step);
void CloseKeyLayerProgressWindow();

} // namespace vendrana::pos
