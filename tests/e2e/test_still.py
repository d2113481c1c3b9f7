"""The real binary's timers, as a probe preloaded into it records the game's
al_start_timer, al_stop_timer and al_set_timer_speed calls: on a still
screen no timer runs but the play timer of a game whose clock runs, and
the verdict's drawing timer waits for its train to play out; a pointer, a
key or a start sets the timer it needs going, which stops again once
everything stands. With the sound off the sound device is let go."""
import tempfile
import time
import unittest

import call_log
import harness

# The timers by the periods they are made with, as the record gives them.
FRAME = round(1 / 120, 6)
ANIMATION = round(10 / 120, 6)
CLOCK = 1.0


class Timers(harness.GameTestCase):
    def wait_for(self, calls, condition, what, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            timers = calls.timers()
            if condition(timers):
                return timers
            time.sleep(0.05)
        self.fail("%s; the timers: %s" % (what, calls.timers()))

    def wait_until_running(self, calls, periods, what):
        return self.wait_for(calls, lambda timers: {made for made, t in timers.items() if t.running} == periods,
                             what)

    def assert_started_since(self, calls, mark, period, what):
        """The timer made with that period was started after the mark."""
        handles = [line[2] for line in calls.lines() if line[:2] == ["create", "timer"] and
                   round(float(line[3]), 6) == period]
        deadline = time.time() + 5
        while time.time() < deadline:
            if any(line[:2] == ["timer", "start"] and line[2] in handles for line in calls.lines()[mark:]):
                return
            time.sleep(0.02)
        self.fail(what)

    def test_still_screens_run_no_timer_and_input_starts_the_one_it_needs(self):
        with tempfile.TemporaryDirectory() as folder:
            calls = call_log.CallLog(folder)
            game = self.start_game(env=calls.env())
            self.assertEqual(sorted(calls.timers()), sorted([FRAME, ANIMATION, CLOCK]))

            self.wait_until_running(calls, set(), "timers run on the still menu")
            mark = calls.mark()
            game.point_at(*harness.centre("startF"))
            self.assert_started_since(calls, mark, FRAME, "the pointer lit Start without the drawing timer")
            self.wait_until_running(calls, set(), "the drawing timer ran on after Start was lit")

            pages = (("howToPlayF", "how to play", lambda shot: harness.shown_page(shot) == 0),
                     ("aboutF", "about", "aboutInfo"))
            for button, page, shown in pages:
                game.click_on(button, until=shown)
                self.wait_until_running(calls, set(), "timers run on the still %s page" % page)
                game.key("Escape")
                self.assertTrue(game.wait_to_show("startF"), "Escape did not lead to the menu")

            mark = calls.mark()
            game.click_on("startF")
            self.assert_started_since(calls, mark, ANIMATION, "the start sequence did not start the animation timer")
            self.wait_until_running(calls, {CLOCK}, "a standing game runs more than its clock's timer")

            mark = calls.mark()
            game.key("Down")
            self.assert_started_since(calls, mark, FRAME, "Down did not start the drawing timer")
            self.wait_until_running(calls, {CLOCK}, "the drawing timer ran on after the crane stood")

            game.key("p")
            self.wait_until_running(calls, set(), "timers run on the paused card")
            game.key("p")
            self.wait_until_running(calls, {CLOCK}, "playing on did not start the clock's timer again")

            game.click_on("impossibleN")
            timers = self.wait_for(calls, lambda timers: timers[FRAME].running and timers[FRAME].period > 0.5 and
                                   not timers[ANIMATION].running and not timers[CLOCK].running,
                                   "the verdict does not wait for its train with its drawing timer alone")
            self.assertLess(timers[FRAME].period, 10, "the train is asked for again far too late")

            mark = calls.mark()
            game.key("m")
            self.wait_until_running(calls, set(), "timers run on the verdict with the sound off")
            self.assertIn(["mixer", "detach"], calls.lines()[mark:], "the sound device is fed with the sound off")
            mark = calls.mark()
            game.key("m")
            self.wait_for(calls, lambda timers: ["mixer", "attach"] in calls.lines()[mark:],
                          "the sound device is not fed again with the sound on")
            game.close()


if __name__ == "__main__":
    unittest.main()
