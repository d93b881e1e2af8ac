#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

// Tweens of a transform. The transform is the target (Tweens::Kill(transform) or its game
// object stops them); a null transform logs an error and gives an inactive handle.
// Property ids: "position", "position.x"..., "rotation", "scale", "scale.x"... World and
// local variants share an id: starting one stops the other. A one-axis tween and a
// whole-vector tween of one property: the newer wins the axes they share (see Tween::SetId).
namespace engine {

enum class RotateMode {
    Fast,          // the shortest way to the end orientation
    FastBeyond360, // through the Euler angles as given (720 spins twice)
};

Tween DOMove(Transform* t, const Vector3& to, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float to, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float to, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, const Vector3& to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float to, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float to, float duration, bool snapping = false);

// Euler degrees.
Tween DORotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vector3& to, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);
// Turns to face worldPoint (the end orientation is fixed when the tween is made).
Tween DOLookAt(Transform* t, const Vector3& worldPoint, float duration, const Vector3& up = Vector3(0, 1, 0));

// Local scale.
Tween DOScale(Transform* t, float to, float duration);
Tween DOScale(Transform* t, const Vector3& to, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

// Shakes of the local position / local rotation (Euler degrees) around the value at the
// shake's start, back to it exactly at the end. vibrato: direction changes per second;
// randomness (0-180 degrees): how far each new direction strays from straight back;
// fadeOut: the swing shrinks towards the end. Directions come from a RandomSource seeded
// from the global Random when the shake is made, so a seeded run shakes the same.
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

} // namespace engine
