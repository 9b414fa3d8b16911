// The water surface of the sea, the lakes and the rivers.
//   flow     0 still water, 1 flowing: ripples drift along the river (uv.y is metres
//            downstream, uv.x runs across from bank to bank)
//   shallow  colour and opacity seen from above
//   deep     colour and opacity at grazing angles
// Drawn from both faces; the normal points up on either side, so a swimmer looking up at the
// surface sees it lit like from above.
#pragma surface transparent cull_none no_depth_write

uniform float flow = 0.0;
uniform vec4 shallow = vec4(0.2, 0.58, 0.72, 0.72);
uniform vec4 deep = vec4(0.05, 0.24, 0.45, 0.88);

void fragment(inout Surface s) {
    float t = u_time;
    vec2 still = v_world_pos.xz;
    vec2 stream = vec2(v_uv.x * 6.0, v_uv.y - t * 2.2);
    vec2 q = mix(still, stream, clamp(flow, 0.0, 1.0));
    float w1 = sin(q.x * 0.37 + t * 1.10) * cos(q.y * 0.31 - t * 0.83);
    float w2 = sin((q.x + q.y) * 0.93 - t * 1.70);
    float w3 = sin(q.x * 2.30 - q.y * 1.70 + t * 2.90);
    vec3 n = normalize(vec3(0.07 * w1 + 0.03 * w3, 1.0, 0.06 * w2 + 0.025 * w3));
    s.normal = n;
    float facing = clamp(abs(dot(n, view_dir)), 0.0, 1.0);
    float fresnel = pow(1.0 - facing, 3.0);
    vec4 c = mix(shallow, deep, clamp(0.3 + 0.9 * fresnel, 0.0, 1.0));
    // Sun glints on the crests.
    float glint = pow(max(w1 * w2, 0.0), 6.0) * 0.15;
    s.albedo = pow(clamp(c.rgb, 0.0, 1.0), vec3(2.2)) + vec3(glint);
    s.alpha = mix(c.a, 1.0, 0.6 * fresnel);
    s.metallic = 0.0;
    s.roughness = 0.12;
}
