# Template of the sample road for xs2db: what completes each finish section down to the
# existing ground. The comments below and the README describe the settings. (The road's own
# typical section, from which corridor makes the design surface, is road.section: the finish
# sections end at its edges, 8 m each side, where these ditches and slopes begin.)
#
# Before the first [stations FIRST LAST]: the database header's shifts (finish_shift is added
# to every finish elevation, existing_offset_shift subtracted from every existing offset).
finish_shift = 0
existing_offset_shift = 0

# Each [stations FIRST LAST] gives, for the sections from FIRST to LAST:
#   left_ditch, right_ditch   up to 5 offset-elevation pairs, from left to right: the left
#                             ditch from its outer point in, relative to the first finish
#                             point; the right ditch from the road out, relative to the last.
#                             A ditch is added where the ground lies above its outer point.
#   left_cut, left_fill, right_cut, right_fill
#                             up to 4 rows of ratio (rise per unit of run: positive rises
#                             away from the road, negative falls) and width; the cut table
#                             serves where the ground lies above the end of the finish line,
#                             the fill table where it lies below. The slope ends where it
#                             meets the ground.
#   left_cut_tie ...          the run on to the ground when no row meets it
#   finish_shift              added to these sections' finish elevations

# Up to the ridge: ditches 1 m deep with a 1 m bottom, slopes of 1 in 2.
[stations 0 199]
left_ditch = -2.5 -1  -1.5 -1
right_ditch = 1.5 -1  2.5 -1
left_cut = 0.5 40
right_cut = 0.5 40
left_fill = -0.5 40
right_fill = -0.5 40
left_cut_tie = 1
right_cut_tie = 1
left_fill_tie = 1
right_fill_tie = 1

# Through the ridge, where the grade line's crest lies in a cut of up to 5 m at the road's
# edges: steeper cuts of 2 in 3 with a 2 m bench after 3 m of height.
[stations 200 459]
left_ditch = -2.5 -1  -1.5 -1
right_ditch = 1.5 -1  2.5 -1
left_cut = 0.667 4.5  0 2  0.667 40
right_cut = 0.667 4.5  0 2  0.667 40
left_fill = -0.5 40
right_fill = -0.5 40
left_cut_tie = 1
right_cut_tie = 1
left_fill_tie = 1
right_fill_tie = 1

# Beyond the ridge (fills of up to 7 m on the hillside, then shallow cuts and fills), as before it.
[stations 460 1600]
left_ditch = -2.5 -1  -1.5 -1
right_ditch = 1.5 -1  2.5 -1
left_cut = 0.5 40
right_cut = 0.5 40
left_fill = -0.5 40
right_fill = -0.5 40
left_cut_tie = 1
right_cut_tie = 1
left_fill_tie = 1
right_fill_tie = 1
