"""Which pictures may carry text, and which pictures a child must tell apart by shape.

The players are two to five and cannot read: only pictures meant for a grown-up show words (the
title logo, the loading caption, the exit question, the parental gate, the mini-game popup's
banner). The checks of this folder read these tables.
"""

GROWN_UP_TEXT = {
    "Title.png",                 # the game's name on the title logo
    "SplashScreen_Loading.png",  # the loading caption
    "Fream_setting.png", "yes_Btn_setting.png", "no_Btn_setting.png",  # the exit question
    "PWD_Frame.png", "PWD_Box.png", "PWD_Btn.png", "PWD_Back.png", "PWD_Close.png",  # the gate
    "LevelCompletePopup.png",    # the mini-game popup's banner
}

def _n(pattern, count):
    return [pattern % k for k in range(1, count + 1)]


# Pictures shown side by side for a child to choose from: no two of a family share a silhouette.
FAMILIES = {
    "corner buttons": ["Previous.png", "NextSetting.png", "Setting_MusicOn.png",
                       "Setting_MusicOFF.png", "Setting_SoundON.png", "Setting_SoundOFF.png",
                       "Btn_Rate.png", "MainScreenMore.png", "Privacy_BTN.png",
                       "Button_Save_to_gallery.png"],
    "popup buttons": ["LevelCompleteLevel.png", "LevelCompleteReplay.png",
                      "LevelCompleteRate.png"],
    "spa tools": _n("Panel_Tool%d.png", 8) + ["Panel_Tool6_1.png"],
    "spa tools in the hand": ["SpaView_UseTool1.png", "SpaView_UseTool2.png",
                              "SpaView_UseTool3.png", "SpaView_UseTool4.png",
                              "SpaView_UseTool6.png", "SpaView_UseTool7.png",
                              "SpaView_UseTool8.png"],
    "care tools": _n("CareMainThumb%d.png", 4),
    "tablets": _n("TabThumb%d.png", 4),
    "checkup tools": _n("mommycareThumb%d.png", 11),
    "baby care tools": _n("BabyC_SideThumb%d.png", 4),
    "baby checkup tools": _n("BabyChakupThumb%d.png", 7),
    "bath tools": _n("Bath_Thumb_SidePenal%d.png", 3),
    "bedtime tools": ["Sleeping_pacifierTHumb.png", "Sleeping_milk bottleThumb.png",
                      "EyeMaskThumb.png"],
    "juices": _n("JuiseThumb%d.png", 5),
    "mommy foods": _n("Food_Thumb_%d.png", 4),
    "baby foods": _n("Food_ThumbSidePanel_%d.png", 8),
    "toys": ["Room_Toy_1_Thumb.png", "Room_Toy_2_Thumb.png", "Bath_Toy_1_Thumb.png",
             "Bath_Toy_2_Thumb.png"],
}
