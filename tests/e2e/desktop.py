"""A virtual desktop for the window tests: a 1920x1080 display with a small
real window manager, and a game whose window may have any size, read and
driven in the picture's own 1200x600 pixels."""
from PIL import Image

import harness
import virtual_display

SCREEN = (1920, 1080)
PICTURE = (1200, 600)


class DesktopDisplay(harness.VirtualDisplay):
    """Openbox honours fullscreen and maximise requests and frames windows,
    as a desktop does."""

    def __init__(self):
        super().__init__(screen="%dx%dx24" % SCREEN)
        try:
            self.window_manager = virtual_display.start_window_manager(self)
        except RuntimeError:
            super().stop()
            raise

    def stop(self):
        self.window_manager.terminate()
        self.window_manager.wait(timeout=10)
        super().stop()


def letterbox(width, height):
    """Where the game draws its picture in a window of this size: the scale
    and the top left corner, as the game fits it."""
    scale = min(width / PICTURE[0], height / PICTURE[1])
    return scale, (width - PICTURE[0] * scale) // 2, (height - PICTURE[1] * scale) // 2


class ScaledGame(harness.Game):
    """A game whose window the window manager places and sizes. Screenshots
    are its picture scaled back to 1200x600, and pointer positions are given
    in the picture's pixels, so the harness's checks work at any size."""

    def geometry(self):
        """The inside of the window on the screen: x, y, width, height."""
        window = self.display.x_window(int(self.window, 0))
        size = window.get_geometry()
        origin = window.translate_coords(self.display.connect().screen().root, 0, 0)
        return -origin.x, -origin.y, size.width, size.height

    def screen(self):
        """The whole screen, as it is."""
        return self.display.screenshot()

    def screenshot(self):
        shot = self.display.screenshot()
        if self.window is None:
            return shot.crop((0, 0) + PICTURE)
        x, y, width, height = self.geometry()
        scale, left, top = letterbox(width, height)
        box = (x + left, y + top, x + left + round(PICTURE[0] * scale), y + top + round(PICTURE[1] * scale))
        picture = shot.crop(box)
        return picture if picture.size == PICTURE else picture.resize(PICTURE, Image.BILINEAR)

    def to_window(self, x, y):
        _, _, width, height = self.geometry()
        scale, left, top = letterbox(width, height)
        return int(left + (x + 0.5) * scale), int(top + (y + 0.5) * scale)

    def resize(self, width, height):
        self.xdotool("windowsize", self.window, str(width), str(height))
        return self.wait_for_size(width, height)

    def wait_for_size(self, width, height, timeout=10):
        return harness.wait_for(lambda: self.geometry()[2:] == (width, height), timeout)
