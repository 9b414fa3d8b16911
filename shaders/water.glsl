// The water surface of the sea, the lakes and the rivers.
//   flow     0 still water, 1 flowing: ripples drift along the river (uv.y is metres
//            downstream, uv.x runs across from bank to bank)
//   shallow  colour and opacity seen from above
//   deep     colour and opacity at grazing angles
//   edge     half the side of a square surface centred on the world's origin (the sea), whose
//            last stretch gives way to the sky, so where it ends cannot be seen; 0: none
// Drawn from both faces; the normal points up on either side, so a swimmer looking up at the
// surface sees it lit like from above. Where surfaces overlap (a river entering a lake) a pixel
// shows one of them.
#pragma surface transparent cull_none no_depth_write one_layer

uniform float flow = 0.0;
uniform vec4 shallow = vec4(0.2, 0.58, 0.72, 0.72);
uniform vec4 deep = vec4(0.05, 0.24, 0.45, 0.88);
uniform float edge = 0.0;

// A wave train of angular frequency |k| (radians per metre), faded out where a pixel spans
// more than a few radians of it: finer than the pixels, it would only draw moire rings.
float wave(vec2 q, vec2 k, float speed, float span) {
    float fade = 1.0 - smoothstep(0.5, 1.5, length(k) * span);
    return sin(dot(q, k) + u_time * speed) * fade;
}

void fragment(inout Surface s) {
    vec2 still = v_world_pos.xz;
    vec2 stream = vec2(v_uv.x * 6.0, v_uv.y - u_time * 2.2);
    vec2 q = mix(still, stream, clamp(flow, 0.0, 1.0));
    // How far the wave coordinates move from one pixel to the next.
    float span = max(length(dFdx(q)), length(dFdy(q)));
    // Four wave trains in different directions, so no grid shows.
    float w1 = wave(q, vec2(0.37, 0.11), 1.10, span);
    float w2 = wave(q, vec2(-0.19, 0.43), -1.70, span);
    float w3 = wave(q, vec2(1.31, 0.83), 2.90, span);
    float w4 = wave(q, vec2(-0.71, 1.57), -2.30, span);
    vec3 n = normalize(vec3(0.045 * w1 + 0.02 * w3, 1.0, 0.045 * w2 + 0.02 * w4));
    s.normal = n;
    float facing = clamp(abs(dot(n, view_dir)), 0.0, 1.0);
    float fresnel = pow(1.0 - facing, 3.0);
    vec4 c = mix(shallow, deep, clamp(0.3 + 0.9 * fresnel, 0.0, 1.0));
    s.albedo = pow(clamp(c.rgb, 0.0, 1.0), vec3(2.2));
    s.alpha = mix(c.a, 1.0, 0.6 * fresnel);
    // Far water reads as opaque: nothing of the floor shows through from a distance.
    float far = smoothstep(250.0, 1400.0, length(u_camera_pos - v_world_pos));
    s.alpha = mix(s.alpha, 1.0, far);
    if (edge > 0.0) {
        // Beyond the square the sky below the horizon stands for more sea: hand over to it over
        // the last stretch towards the edge in this direction, faded evenly in the view's rows.
        // The stretch is about 1.4 degrees of the view below where the edge is seen, so from low
        // down the change is spread over several rows too; at least 300 m, and at most 60 m per
        // metre of the eye's height (up to 1600 m): from the ground all of it lies in the
        // horizon's row anyway, and a longer one only moves the sea's end up from there.
        vec2 p = v_world_pos.xz - u_camera_pos.xz;
        float dist = max(length(p), 1.0);
        vec2 dir = p / dist;
        vec2 exits = (edge - sign(dir) * u_camera_pos.xz) / max(abs(dir), vec2(1e-4));
        float to_edge = min(exits.x, exits.y);
        if (to_edge > 1.0) {
            float h = max(u_camera_pos.y - v_world_pos.y, 0.5);
            float longest = clamp(60.0 * h, 300.0, 1600.0);
            float from = clamp(h / (h / to_edge + 0.025), to_edge - longest, to_edge - 300.0);
            s.sky = 1.0 - smoothstep(1.0 / to_edge, 1.0 / max(from, 1.0), 1.0 / dist);
        } else {
            s.sky = smoothstep(edge - 500.0, edge, max(abs(v_world_pos.x), abs(v_world_pos.z)));
        }
    }
    s.metallic = 0.0;
    // Where the ripples have faded the sun's glint spreads, as over many small waves.
    s.roughness = mix(0.12, 0.35, smoothstep(0.5, 3.0, span));
}
