"""--order and --day through the real binary: the plates show the order
given, the game is practice and is not recorded, and after the verdict C
puts the line that tells how it went on the desktop's clipboard."""
import os
import re
import unittest

import harness

# The order of the classic on that day, as the day's order is pinned.
DAY = "2027-01-04"
DAY_ORDER = [3, 5, 4, 2, 1]
LINE_START = "Movra %s \u00b7 "


class GivenOrders(harness.GameTestCase):
    def begin(self, game):
        self.assertTrue(game.wait_to_show("startF"), "the game opens on the menu")
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("impossibleF", timeout=5), "the play screen never showed")
        game.wait_still()

    def records_kept(self, game):
        path = os.path.join(game.data_home, "movra", "records")
        if not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8") as f:
            return f.read()

    def test_every_start_deals_the_order_given(self):
        game = self.start_game(args=["--order", "2,1,5,3,4"])
        for _ in range(2):
            self.begin(game)
            self.assertEqual(game.plates(), [2, 1, 5, 3, 4])
            game.key("Escape")
        self.assertEqual(game.close(), 1)

    def test_the_line_of_an_order_given_goes_to_the_clipboard(self):
        # 3 before 1 before 2: no siding lets them pass, and the claim is right.
        game = self.start_game(args=["--order", "3,1,2,5,4"])
        self.begin(game)
        self.assertEqual(game.plates(), [3, 1, 2, 5, 4])
        game.key("i")
        self.assertTrue(game.wait_to_show("correctAnswer", timeout=5))
        self.assertTrue(game.wait_to_show("shareF", timeout=5), "the Share button stands beside the verdict")
        game.key("c")
        self.assertTrue(game.wait_until(lambda shot: harness.clipboard_text(self.display) is not None, timeout=5))
        line = harness.clipboard_text(self.display)
        self.assertRegex(line, "^" + re.escape(LINE_START % "practice") +
                         "Five wagons \u00b7 \u2714 [0-9]+\\.[0-9] s \u00b7 called impossible$")
        self.assertNotRegex(line, "[1-5],[1-5]", "the line names no order")
        self.assertEqual(game.close(), 1)
        self.assertEqual(self.records_kept(game), "", "a practice game is not recorded")

    def test_the_days_order_is_dealt_and_shared_with_its_date(self):
        game = self.start_game(args=["--day", DAY])
        self.begin(game)
        self.assertEqual(game.plates(), DAY_ORDER)
        # The day's order can be formed, so the claim is wrong.
        game.key("i")
        self.assertTrue(game.wait_to_show("cincorrectAnswer", timeout=5))
        self.assertTrue(game.wait_to_show("shareF", timeout=5))
        game.key("c")
        self.assertTrue(game.wait_until(lambda shot: harness.clipboard_text(self.display) is not None, timeout=5))
        self.assertRegex(harness.clipboard_text(self.display), "^" + re.escape(LINE_START % DAY) +
                         "Classic \u00b7 \u2718 [0-9]+\\.[0-9] s \u00b7 called impossible, wrongly$")
        self.assertEqual(game.close(), 1)
        self.assertEqual(self.records_kept(game), "")


if __name__ == "__main__":
    unittest.main()
