"""Small drawing toolkit shared by Movra's picture generator and preview.

Pictures are drawn on a supersampled RGBA canvas (every unit is `ss`
pixels) and shrunk with a box filter at the end, which gives smooth,
anti-aliased edges from Pillow's plain shape drawing.
"""

import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

_fonts = {}


def font(px):
    """DejaVu Sans Bold at a pixel size (cached)."""
    px = max(1, int(round(px)))
    if px not in _fonts:
        _fonts[px] = ImageFont.truetype(FONT_FILE, px)
    return _fonts[px]


def rgb(value, alpha=255):
    """'#rrggbb' or a tuple -> RGBA tuple."""
    if isinstance(value, str):
        value = value.lstrip("#")
        return (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), alpha)
    if len(value) == 3:
        return (value[0], value[1], value[2], alpha)
    return tuple(value)


def shade(value, amount, alpha=None):
    """Lighten (amount > 0) or darken (amount < 0) a colour."""
    r, g, b, a = rgb(value)
    if amount >= 0:
        r, g, b = (int(c + (255 - c) * amount) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + amount)) for c in (r, g, b))
    return (r, g, b, a if alpha is None else alpha)


def mix(c0, c1, t):
    c0, c1 = rgb(c0), rgb(c1)
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


class Canvas:
    """A supersampled RGBA picture of w x h final pixels."""

    def __init__(self, w, h, ss=4, bg=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.im = Image.new("RGBA", (w * ss, h * ss), rgb(bg))
        self.draw = ImageDraw.Draw(self.im, "RGBA")

    def view(self, ox=0.0, oy=0.0, k=1.0):
        return View(self, ox, oy, k)

    def final(self):
        """Shrink to the final size (premultiplied, so edges stay clean)."""
        if self.ss == 1:
            return self.im.copy()
        small = self.im.convert("RGBa").resize((self.w, self.h), Image.BOX)
        return small.convert("RGBA")

    def composite(self, layer):
        self.im.alpha_composite(layer)
        self.draw = ImageDraw.Draw(self.im, "RGBA")


class View:
    """Drawing in units: a unit point (x, y) lands at ox + k*x, oy + k*y
    final pixels. Sub-views let the same drawing code paint a sprite at
    any place and size."""

    def __init__(self, canvas, ox, oy, k):
        self.c, self.ox, self.oy, self.k = canvas, ox, oy, k

    # -- coordinates --------------------------------------------------
    def sub(self, x, y, k=1.0):
        return type(self)(self.c, self.ox + self.k * x, self.oy + self.k * y, self.k * k)

    def X(self, x):
        return (self.ox + self.k * x) * self.c.ss

    def Y(self, y):
        return (self.oy + self.k * y) * self.c.ss

    def L(self, length):
        return length * self.k * self.c.ss

    def box(self, x0, y0, x1, y1):
        return [self.X(x0), self.Y(y0), self.X(x1), self.Y(y1)]

    @property
    def d(self):
        return self.c.draw

    # -- shapes -------------------------------------------------------
    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        self.rrect(x0, y0, x1, y1, 0, fill, outline, width)

    def rrect(self, x0, y0, x1, y1, r, fill=None, outline=None, width=0):
        b = self.box(x0, y0, x1, y1)
        b[2] -= 1
        b[3] -= 1
        w = max(1, int(round(self.L(width)))) if outline else 0
        kw = dict(fill=rgb(fill) if fill else None,
                  outline=rgb(outline) if outline else None, width=w)
        if r > 0:
            self.d.rounded_rectangle(b, radius=self.L(r), **kw)
        else:
            self.d.rectangle(b, **kw)

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=0):
        b = self.box(cx - rx, cy - ry, cx + rx, cy + ry)
        w = max(1, int(round(self.L(width)))) if outline else 0
        self.d.ellipse(b, fill=rgb(fill) if fill else None,
                       outline=rgb(outline) if outline else None, width=w)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def ring(self, cx, cy, r, width, fill):
        """A ring whose outer radius is r."""
        self.ellipse(cx, cy, r, r, outline=fill, width=width)

    def poly(self, pts, fill=None, outline=None, width=0):
        p = [(self.X(x), self.Y(y)) for x, y in pts]
        w = max(1, int(round(self.L(width)))) if outline else 0
        if fill:
            self.d.polygon(p, fill=rgb(fill))
        if outline:
            self.d.line(p + [p[0], p[1]], fill=rgb(outline), width=w, joint="curve")

    def line(self, pts, fill, width=1.0, round_caps=True):
        p = [(self.X(x), self.Y(y)) for x, y in pts]
        w = max(1, int(round(self.L(width))))
        self.d.line(p, fill=rgb(fill), width=w, joint="curve")
        if round_caps and w > 2:
            for x, y in (p[0], p[-1]):
                self.d.ellipse([x - w / 2 + 0.5, y - w / 2 + 0.5,
                                x + w / 2 - 0.5, y + w / 2 - 0.5], fill=rgb(fill))

    def arc(self, cx, cy, r, a0, a1, fill, width):
        b = self.box(cx - r, cy - r, cx + r, cy + r)
        self.d.arc(b, a0, a1, fill=rgb(fill), width=max(1, int(round(self.L(width)))))

    def pieslice(self, cx, cy, r, a0, a1, fill):
        self.d.pieslice(self.box(cx - r, cy - r, cx + r, cy + r), a0, a1, fill=rgb(fill))

    def text(self, x, y, s, size, fill, anchor="mm", stroke=0, stroke_fill=None,
             spacing=0.25, align="center"):
        f = font(self.L(size))
        kw = {}
        if stroke:
            kw = dict(stroke_width=max(1, int(round(self.L(stroke)))),
                      stroke_fill=rgb(stroke_fill))
        if "\n" in s:
            self.d.multiline_text((self.X(x), self.Y(y)), s, font=f, fill=rgb(fill),
                                  anchor=anchor, spacing=self.L(size * spacing),
                                  align=align, **kw)
        else:
            self.d.text((self.X(x), self.Y(y)), s, font=f, fill=rgb(fill),
                        anchor=anchor, **kw)

    def text_width(self, s, size):
        """Width of a text in units."""
        f = font(self.L(size))
        b = f.getbbox(s)
        return (b[2] - b[0]) / (self.k * self.c.ss)

    # -- layered effects ----------------------------------------------
    def vgrad(self, x0, y0, x1, y1, stops, r=0, outline=None, width=0):
        """A vertical gradient box (optionally rounded); stops = [(t, colour)]."""
        b = [int(round(v)) for v in self.box(x0, y0, x1, y1)]
        w, h = max(1, b[2] - b[0]), max(1, b[3] - b[1])
        col = Image.new("RGBA", (1, h))
        px = col.load()
        for j in range(h):
            t = j / max(1, h - 1)
            for (ta, ca), (tb, cb) in zip(stops, stops[1:]):
                if ta <= t <= tb:
                    px[0, j] = mix(ca, cb, (t - ta) / max(1e-9, tb - ta))
                    break
            else:
                px[0, j] = rgb(stops[-1][1])
        grad = col.resize((w, h), Image.NEAREST)
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1],
                                               radius=self.L(r), fill=255)
        layer = Image.new("RGBA", self.c.im.size, (0, 0, 0, 0))
        a = grad.getchannel("A")
        from PIL import ImageChops
        grad.putalpha(ImageChops.multiply(a, mask))
        layer.paste(grad, (b[0], b[1]))
        self.c.composite(layer)
        if outline:
            self.rrect(x0, y0, x1, y1, r, None, outline, width)

    def shadow(self, draw_fn, blur=4, offset=(0, 3), colour=(0, 0, 0, 90)):
        """Blurred shadow of a shape: draw_fn(view, colour) draws the shape."""
        layer_canvas = _Layer(self.c)
        v = View(layer_canvas, self.ox + offset[0], self.oy + offset[1], self.k)
        draw_fn(v, colour)
        layer = layer_canvas.im.filter(ImageFilter.GaussianBlur(self.L(blur)))
        self.c.composite(layer)

    def masked(self, paint, mask):
        """paint(view) shows only where mask(view, colour) draws a shape:
        hatching confined to a ring or a bracket."""
        paint_layer, mask_layer = _Layer(self.c), _Layer(self.c)
        paint(View(paint_layer, self.ox, self.oy, self.k))
        mask(View(mask_layer, self.ox, self.oy, self.k), (255, 255, 255, 255))
        from PIL import ImageChops
        layer = paint_layer.im
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask_layer.im.getchannel("A")))
        self.c.composite(layer)

    def glow(self, cx, cy, r, colour, blur=None):
        self.shadow(lambda v, c: v.circle(cx, cy, r, c), blur=blur or r * 0.6,
                    offset=(0, 0), colour=colour)


class _Layer:
    """A transparent scratch canvas of the same size as another one."""

    def __init__(self, canvas):
        self.ss = canvas.ss
        self.w, self.h = canvas.w, canvas.h
        self.im = Image.new("RGBA", canvas.im.size, (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.im, "RGBA")


# -- saving ------------------------------------------------------------

def save_png(im, path, colours=256, quantize=True):
    """Save a picture as a small PNG: quantised to a palette (with alpha)
    where that keeps it looking right."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if quantize:
        im = im.convert("RGBA")
        q = im.quantize(colors=colours, method=Image.Quantize.LIBIMAGEQUANT, dither=1.0)
        q.save(path, optimize=True)
    else:
        im.save(path, optimize=True)


def save_jpg(im, path, quality=88):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.convert("RGB").save(path, quality=quality, optimize=True, subsampling=0)
