#pragma once
// The picture viewer (window 113, "Vendrana Bildanzeige"): the current
// article's picture at its own size in a small tool window centred over the
// window in front. A click or double click on the picture closes it (the
// loop's article handlers).
namespace vendrana::masterdata {

// Opens the viewer for CurrentArticle.Artikelbild. Without a name, or when
// the file is missing or no readable picture, nothing opens (an empty window
// of no size could not be seen, nor closed by a click). Returns whether the
// viewer opened.
bool OpenPictureViewerWindow();

// Closes the viewer when it is open.
void ClosePictureViewerWindow();

} // namespace vendrana::masterdata
