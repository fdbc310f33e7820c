"""A window of plain Xlib, named as the games' are, that fills or clears a square on each Right or
Left: what a key costs with no toolkit and no accessibility bridge, the floor of the screen reader
bench."""
from Xlib import X, display as xdisplay
from Xlib.XK import string_to_keysym

conn = xdisplay.Display()
screen = conn.screen()
window = screen.root.create_window(0, 0, 320, 240, 0, screen.root_depth, X.InputOutput,
                                   X.CopyFromParent, background_pixel=screen.white_pixel,
                                   event_mask=X.KeyPressMask)
window.set_wm_name("Form1")
pen = window.create_gc(foreground=screen.black_pixel)
window.map()
keys = {conn.keysym_to_keycode(string_to_keysym(name)) for name in ("Right", "Left")}
filled = False
while True:
    event = conn.next_event()
    if event.type == X.KeyPress and event.detail in keys:
        filled = not filled
        pen.change(foreground=screen.black_pixel if filled else screen.white_pixel)
        window.fill_rectangle(pen, 20, 20, 40, 40)
        conn.flush()
