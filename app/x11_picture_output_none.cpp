// Where the game is built without the X libraries (Windows): no output, and
// the window paints through Qt.
#include "app/x11_picture_output.h"

namespace knuspolin {

struct X11PictureOutput::Segment {};

std::unique_ptr<X11PictureOutput> X11PictureOutput::open(std::uint32_t, bool) { return nullptr; }
X11PictureOutput::~X11PictureOutput() = default;
void X11PictureOutput::setTarget(std::uint32_t, QSize, QPoint) {}
void X11PictureOutput::sync() {}
QImage X11PictureOutput::newPicture(Size) { return {}; }
void X11PictureOutput::waitUntilRead() {}
void X11PictureOutput::show(const QImage&, std::span<const Rect>) {}
void X11PictureOutput::showAll(const QImage&) {}

}  // namespace knuspolin
