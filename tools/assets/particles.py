"""The 13 particle systems, written as particle-designer XML plists.

Emission follows the usual rule of that format: the rate is maxParticles /
particleLifespan per second, for `duration` seconds (-1 = for ever). We also
write emissionRate with that same value for readers that look for it.
"""

import os

# shared defaults: a gravity emitter, free particles, normal alpha blending
BASE = {
    "emitterType": 0, "maxParticles": 50, "duration": -1.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0,
    "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771,
    "positionType": 0,
    "textureFileName": "particle_dot.png",
}

WHITE = (1.0, 1.0, 1.0, 1.0)
ZERO = (0.0, 0.0, 0.0, 0.0)


def colours(start, finish, start_var=ZERO, finish_var=ZERO):
    d = {}
    for prefix, rgba in (("startColor", start), ("finishColor", finish),
                         ("startColorVariance", start_var), ("finishColorVariance", finish_var)):
        for suffix, v in zip(("Red", "Green", "Blue", "Alpha"), rgba):
            d[prefix + suffix] = v
    return d


ADDITIVE = {"blendFuncSource": 770, "blendFuncDestination": 1}

SYSTEMS = {
    # rising bubbles on almost every screen: endless, wide, long-lived, sparse
    "babool_Back.plist": dict(
        maxParticles=40, particleLifespan=7.0, particleLifespanVariance=1.0,
        angle=90.0, angleVariance=8.0, speed=95.0, speedVariance=15.0,
        sourcePositionVariancex=570.0, sourcePositionVariancey=10.0,
        startParticleSize=26.0, startParticleSizeVariance=12.0, finishParticleSize=34.0,
        finishParticleSizeVariance=10.0, textureFileName="particle_bubble.png",
        **colours((0.9, 0.97, 1.0, 0.75), (0.9, 0.97, 1.0, 0.2), (0.1, 0.05, 0.0, 0.15))),
    # the shell's column of bubbles, about 150 pts high
    "shellBubble.plist": dict(
        maxParticles=18, particleLifespan=1.5, particleLifespanVariance=0.2,
        angle=90.0, angleVariance=6.0, speed=100.0, speedVariance=10.0,
        sourcePositionVariancex=10.0, startParticleSize=14.0, startParticleSizeVariance=6.0,
        finishParticleSize=20.0, textureFileName="particle_bubble.png",
        **colours((0.9, 0.97, 1.0, 0.9), (0.9, 0.97, 1.0, 0.3))),
    # a steady glowing ring, 70 pts across: particles circle at a fixed radius
    "Ring_Hint.plist": dict(
        emitterType=1, maxParticles=60, particleLifespan=1.0, particleLifespanVariance=0.2,
        angle=0.0, angleVariance=360.0, maxRadius=35.0, minRadius=35.0,
        rotatePerSecond=120.0, startParticleSize=16.0, startParticleSizeVariance=4.0,
        finishParticleSize=8.0, textureFileName="particle_dot.png",
        **dict(ADDITIVE, **colours((1.0, 0.9, 0.3, 0.9), (1.0, 1.0, 1.0, 0.0)))),
    # the spa hand shower: water falling about 80 pts, carried with the tool
    "shower_view1_particle 2.plist": dict(
        maxParticles=60, particleLifespan=0.5, particleLifespanVariance=0.08,
        angle=270.0, angleVariance=10.0, speed=150.0, speedVariance=25.0, gravityy=-120.0,
        sourcePositionVariancex=10.0, sourcePositionVariancey=3.0,
        startParticleSize=10.0, startParticleSizeVariance=3.0, finishParticleSize=6.0,
        positionType=2, textureFileName="particle_drop.png",
        **colours((0.6, 0.85, 1.0, 0.9), (0.7, 0.9, 1.0, 0.3))),
    # soft steam rising about 80 pts
    "Steam.plist": dict(
        maxParticles=30, particleLifespan=1.2, particleLifespanVariance=0.3,
        angle=90.0, angleVariance=15.0, speed=65.0, speedVariance=15.0,
        sourcePositionVariancex=6.0, startParticleSize=24.0, startParticleSizeVariance=8.0,
        finishParticleSize=60.0, finishParticleSizeVariance=10.0, positionType=1,
        textureFileName="particle_smoke.png",
        **colours((1.0, 1.0, 1.0, 0.55), (1.0, 1.0, 1.0, 0.0))),
    # one short burst of sparkles when a step is done (about 0.5 s)
    "blst.plist": dict(
        maxParticles=60, duration=0.15, particleLifespan=0.35, particleLifespanVariance=0.1,
        angle=90.0, angleVariance=180.0, speed=160.0, speedVariance=50.0,
        startParticleSize=26.0, startParticleSizeVariance=8.0, finishParticleSize=6.0,
        rotationEnd=180.0, rotationEndVariance=90.0, textureFileName="particle_star.png",
        **dict(ADDITIVE, **colours((1.0, 0.85, 0.3, 1.0), (1.0, 1.0, 1.0, 0.0),
                                   (0.0, 0.15, 0.3, 0.0)))),
    # the big celebration over the whole screen, about 3 s in all
    "FullScreenPlist.plist": dict(
        maxParticles=200, duration=2.2, particleLifespan=0.8, particleLifespanVariance=0.2,
        angle=270.0, angleVariance=30.0, speed=60.0, speedVariance=30.0, gravityy=-60.0,
        sourcePositionVariancex=600.0, sourcePositionVariancey=340.0,
        startParticleSize=30.0, startParticleSizeVariance=10.0, finishParticleSize=12.0,
        rotationEnd=360.0, rotationEndVariance=180.0, textureFileName="particle_star.png",
        **colours((1.0, 0.7, 0.5, 1.0), (1.0, 1.0, 1.0, 0.0), (0.0, 0.3, 0.5, 0.0))),
    # the mini games' big burst, about 1.5 s
    "PhaseCompleteParticle.plist": dict(
        maxParticles=150, duration=0.3, particleLifespan=1.0, particleLifespanVariance=0.2,
        angle=90.0, angleVariance=180.0, speed=260.0, speedVariance=80.0, gravityy=-200.0,
        startParticleSize=34.0, startParticleSizeVariance=10.0, finishParticleSize=10.0,
        rotationEnd=360.0, rotationEndVariance=180.0, textureFileName="particle_star.png",
        **colours((1.0, 0.6, 0.6, 1.0), (1.0, 1.0, 1.0, 0.0), (0.0, 0.4, 0.4, 0.0))),
    # the smaller burst, about 1 s
    "success.plist": dict(
        maxParticles=60, duration=0.2, particleLifespan=0.7, particleLifespanVariance=0.1,
        angle=90.0, angleVariance=180.0, speed=150.0, speedVariance=40.0, gravityy=-120.0,
        startParticleSize=24.0, startParticleSizeVariance=6.0, finishParticleSize=6.0,
        textureFileName="particle_star.png",
        **colours((0.6, 1.0, 0.6, 1.0), (1.0, 1.0, 1.0, 0.0), (0.3, 0.0, 0.3, 0.0))),
    # powder from the bottle: exactly 2 s, along local -x, grouped with the emitter
    "PowderBaby.plist": dict(
        maxParticles=60, duration=2.0, particleLifespan=0.8, particleLifespanVariance=0.2,
        angle=180.0, angleVariance=18.0, speed=90.0, speedVariance=20.0,
        sourcePositionVariancex=2.0, sourcePositionVariancey=10.0,
        startParticleSize=10.0, startParticleSizeVariance=4.0, finishParticleSize=28.0,
        finishParticleSizeVariance=6.0, positionType=2, textureFileName="particle_dot.png",
        **colours((1.0, 1.0, 1.0, 0.9), (1.0, 0.97, 1.0, 0.0))),
    # a trail of small stars that stops by itself after 0.8 s; free particles
    # stay where they were born, so a moving emitter leaves a tail
    "star_tails.plist": dict(
        maxParticles=50, duration=0.8, particleLifespan=0.4, particleLifespanVariance=0.1,
        angle=0.0, angleVariance=180.0, speed=20.0, speedVariance=10.0,
        sourcePositionVariancex=4.0, sourcePositionVariancey=4.0,
        startParticleSize=20.0, startParticleSizeVariance=6.0, finishParticleSize=4.0,
        rotationEnd=180.0, positionType=0, textureFileName="particle_star.png",
        **dict(ADDITIVE, **colours((1.0, 0.9, 0.4, 1.0), (1.0, 1.0, 1.0, 0.0)))),
    # the bath shower: endless spray falling about 120 pts, grouped with the head
    "Shaowerplist.plist": dict(
        maxParticles=120, particleLifespan=0.6, particleLifespanVariance=0.1,
        angle=270.0, angleVariance=12.0, speed=170.0, speedVariance=30.0, gravityy=-150.0,
        sourcePositionVariancex=22.0, sourcePositionVariancey=4.0,
        startParticleSize=12.0, startParticleSizeVariance=4.0, finishParticleSize=8.0,
        positionType=2, textureFileName="particle_drop.png",
        **colours((0.6, 0.85, 1.0, 0.9), (0.7, 0.9, 1.0, 0.3))),
    # music notes: emit for 1 s, live about 2 s, float up about 150 pts and fade;
    # the game swaps in its own note texture
    "NodsPlist.plist": dict(
        maxParticles=6, duration=1.0, particleLifespan=2.0, particleLifespanVariance=0.3,
        angle=90.0, angleVariance=25.0, speed=75.0, speedVariance=10.0,
        sourcePositionVariancex=20.0, startParticleSize=32.0, startParticleSizeVariance=8.0,
        finishParticleSize=28.0, rotationStart=-15.0, rotationStartVariance=10.0,
        rotationEnd=15.0, rotationEndVariance=10.0, textureFileName="particle_note.png",
        **colours((1.0, 0.8, 0.9, 1.0), (0.8, 0.9, 1.0, 0.0), (0.0, 0.2, 0.1, 0.0))),
}


def definition(name):
    d = dict(BASE)
    d.update(SYSTEMS[name])
    d["emissionRate"] = d["maxParticles"] / d["particleLifespan"]
    return d


def _value(v):
    if isinstance(v, str):
        return "<string>%s</string>" % v
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    return "<real>%s</real>" % repr(float(v))


def plist_text(d):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(d):
        lines.append("    <key>%s</key>" % k)
        lines.append("    " + _value(d[k]))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def write(name, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(plist_text(definition(name)))
