"""Drawing into SVG with the same calls as common.View, so a sprite
painted for the game can also be written as a scalable picture (the
desktop icon). Shapes land where Pillow puts them: outlines lie inside
a shape's edge, arcs inside their radius, text is anchored at its middle.
Text becomes the font's own glyph outlines, so the file needs no font.
"""

import math

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

from common import FONT_FILE, View, rgb


def _num(value):
    return ("%.3f" % value).rstrip("0").rstrip(".")


def _paint(colour):
    """SVG colour attributes for fill or stroke: the colour and, where it
    is see-through, its opacity."""
    r, g, b, a = rgb(colour)
    value = "#%02x%02x%02x" % (r, g, b)
    return value, ("" if a == 255 else _num(a / 255))


def _attrs(**values):
    return "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in values.items()
                   if v not in (None, ""))


class SvgCanvas:
    """A w x h picture of SVG elements, in the same units as a Canvas."""

    ss = 1

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._font = None

    def view(self, ox=0.0, oy=0.0, k=1.0):
        return SvgView(self, ox, oy, k)

    def font(self):
        if self._font is None:
            self._font = TTFont(FONT_FILE)
        return self._font

    def new_id(self, kind):
        return "%s%d" % (kind, len(self.defs))

    def document(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body)))


class SvgView(View):
    """common.View's coordinates, with shapes written as SVG elements."""

    def _shape(self, tag, geometry, fill=None, outline=None, width=0):
        fill_value, fill_opacity = _paint(fill) if fill else ("none", "")
        stroke = stroke_opacity = stroke_width = None
        if outline:
            stroke, stroke_opacity = _paint(outline)
            stroke_width = _num(self.L(width))
        self.c.body.append("<%s%s%s/>" % (tag, _attrs(**geometry), _attrs(
            fill=fill_value, fill_opacity=fill_opacity, stroke=stroke,
            stroke_opacity=stroke_opacity, stroke_width=stroke_width)))

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        self.rrect(x0, y0, x1, y1, 0, fill, outline, width)

    def rrect(self, x0, y0, x1, y1, r, fill=None, outline=None, width=0):
        inset = self.L(width) / 2 if outline else 0
        x, y = self.X(x0) + inset, self.Y(y0) + inset
        corner = max(0, self.L(r) - inset)
        self._shape("rect", dict(x=_num(x), y=_num(y), width=_num(self.X(x1) - inset - x),
                                 height=_num(self.Y(y1) - inset - y),
                                 rx=_num(corner) if corner else None), fill, outline, width)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        inset = self.L(width) / 2 if outline else 0
        self._shape("circle", dict(cx=_num(self.X(cx)), cy=_num(self.Y(cy)),
                                   r=_num(self.L(r) - inset)), fill, outline, width)

    def poly(self, pts, fill=None, outline=None, width=0):
        points = " ".join("%s,%s" % (_num(self.X(x)), _num(self.Y(y))) for x, y in pts)
        self._shape("polygon", dict(points=points, stroke_linejoin="round" if outline else None),
                    fill, outline, width)

    def line(self, pts, fill, width=1.0, round_caps=True):
        points = " ".join("%s,%s" % (_num(self.X(x)), _num(self.Y(y))) for x, y in pts)
        self._shape("polyline", dict(points=points, stroke_linejoin="round",
                                     stroke_linecap="round" if round_caps else None),
                    None, fill, width)

    def arc(self, cx, cy, r, a0, a1, fill, width):
        radius = self.L(r) - self.L(width) / 2

        def at(angle):
            a = math.radians(angle)
            return _num(self.X(cx) + radius * math.cos(a)), _num(self.Y(cy) + radius * math.sin(a))
        large = 1 if (a1 - a0) % 360 > 180 else 0
        path = "M%s,%s A%s,%s 0 %d 1 %s,%s" % (at(a0) + (_num(radius), _num(radius), large)
                                              + at(a1))
        self._shape("path", dict(d=path), None, fill, width)

    def text(self, x, y, s, size, fill):
        font = self.c.font()
        glyphs = font.getGlyphSet()
        cmap = font.getBestCmap()
        em = font["head"].unitsPerEm
        scale = self.L(size) / em
        names = [cmap[ord(ch)] for ch in s]
        advance = sum(font["hmtx"][name][0] for name in names)
        # Pillow's middle anchor: half the advance across, and half-way
        # between the font's ascender and descender up from the baseline.
        middle = (font["hhea"].ascent + font["hhea"].descent) / 2
        left = self.X(x) - advance * scale / 2
        baseline = self.Y(y) + middle * scale
        pen = SVGPathPen(glyphs, _num)
        for name in names:
            glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, left, baseline)))
            left += font["hmtx"][name][0] * scale
        self._shape("path", dict(d=pen.getCommands()), fill)

    def vgrad(self, x0, y0, x1, y1, stops, r=0, outline=None, width=0):
        gradient = self.c.new_id("gradient")
        rows = []
        for t, colour in stops:
            value, opacity = _paint(colour)
            rows.append("<stop%s/>" % _attrs(offset=_num(t), stop_color=value,
                                             stop_opacity=opacity))
        self.c.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s'
                           '</linearGradient>' % (gradient, "".join(rows)))
        self.c.body.append("<rect%s/>" % _attrs(
            x=_num(self.X(x0)), y=_num(self.Y(y0)), width=_num(self.L(x1 - x0)),
            height=_num(self.L(y1 - y0)), rx=_num(self.L(r)) if r else None,
            fill="url(#%s)" % gradient))
        if outline:
            self.rrect(x0, y0, x1, y1, r, None, outline, width)

    def glow(self, cx, cy, r, colour, blur=None):
        blur = blur or r * 0.6
        reach = self.L(r + 3 * blur)
        blurred = self.c.new_id("blur")
        self.c.defs.append(
            '<filter id="%s" filterUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s">'
            '<feGaussianBlur stdDeviation="%s"/></filter>'
            % (blurred, _num(self.X(cx) - reach), _num(self.Y(cy) - reach), _num(2 * reach),
               _num(2 * reach), _num(self.L(blur))))
        value, opacity = _paint(colour)
        self.c.body.append("<circle%s/>" % _attrs(
            cx=_num(self.X(cx)), cy=_num(self.Y(cy)), r=_num(self.L(r)), fill=value,
            fill_opacity=opacity, filter="url(#%s)" % blurred))
