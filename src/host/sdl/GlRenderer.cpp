/*
 * Draws boxes, capsules, blob shadows and a full-screen overlay into an off-screen target with
 * OpenGL, then copies it to the window or reads it back. Create links the programs and makes the
 * meshes, whose vertex arrays all point into one instance buffer that DrawInstances refills before
 * it draws. DrawScene sizes the target, draws the lit shapes with depth writes, and blends
 * shadows, glows and overlay over them in that order. CopyToWindow and ReadPixels use the size the
 * last DrawScene set, so they come after it.
 */
#include "host/sdl/GlRenderer.h"

#include "host/DrawCamera.h"
#include "host/sdl/GlShaders.h"

#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <cstddef>

namespace Korvo3D {

namespace {

constexpr float Pi = 3.14159265358979f;

constexpr const char* InstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSide;
layout(location = 3) in vec3 iPosition;
layout(location = 4) in vec4 iRotation;
layout(location = 5) in vec3 iScale;
layout(location = 6) in vec4 iColour;
uniform mat4 uViewProjection;
uniform int uCapsule;
out vec3 vNormal;
out vec4 vColour;
out vec3 vWorld;
vec3 rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
void main() {
    vec3 local;
    vec3 normal;
    if (uCapsule == 1) {
        local = aPosition * iScale.x + vec3(0.0, aSide * iScale.y, 0.0);
        normal = aNormal;
    } else {
        local = aPosition * iScale;
        normal = aNormal;
    }
    vWorld = iPosition + rotate(iRotation, local);
    vNormal = rotate(iRotation, normal);
    vColour = iColour;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// uLightDirection is the way the light travels, hence the minus. The sky term scales the ambient
// light from 0.3 on a surface facing down to 1.0 on one facing up. The instance's alpha is ignored
// here: lit shapes write 1.
constexpr const char* LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = -normalize(uLightDirection);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 toEye = normalize(uEye - vWorld);
    float specular = pow(max(dot(reflect(-toLight, n), toEye), 0.0), 24.0) * 0.25;
    float sky = 0.65 + 0.35 * n.y;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.2;
    vec3 colour = vColour.rgb * (uAmbient * sky + uLightColour * diffuse) + uLightColour * specular + rim;
    fragColour = vec4(colour, 1.0);
}
)";

// Strength falls from 1 where the surface faces the eye to 0.35 at its outline. Alpha is
// multiplied in here because the glow pass adds with GL_ONE, GL_ONE, which ignores it. abs treats
// far walls like near ones.
constexpr const char* GlowFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uEye;
out vec4 fragColour;
void main() {
    float facing = abs(dot(normalize(vNormal), normalize(uEye - vWorld)));
    fragColour = vec4(vColour.rgb * vColour.a * (0.35 + 0.65 * facing), 1.0);
}
)";

constexpr const char* ShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iShadow; // centre x, y, z and radius
layout(location = 2) in float iDarkness;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vDarkness;
void main() {
    vCorner = aCorner;
    vDarkness = iDarkness;
    vec3 world = iShadow.xyz + vec3(aCorner.x * iShadow.w, 0.01, aCorner.y * iShadow.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Full darkness up to 0.3 of the radius, then a smooth fade to nothing at the radius: at d = 0.65,
// half way, alpha is half of vDarkness.
constexpr const char* ShadowFragment = R"(#version 330 core
in vec2 vCorner;
in float vDarkness;
out vec4 fragColour;
void main() {
    float d = length(vCorner);
    float a = vDarkness * (1.0 - smoothstep(0.3, 1.0, d));
    fragColour = vec4(0.0, 0.0, 0.0, a);
}
)";

// One triangle that covers the screen, made from the vertex number alone: 0, 1 and 2 give (0, 0),
// (2, 0) and (0, 2), which become (-1, -1), (3, -1) and (-1, 3) in clip space.
constexpr const char* OverlayVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* OverlayFragment = R"(#version 330 core
uniform vec4 uColour;
out vec4 fragColour;
void main() { fragColour = uColour; }
)";

} // namespace

// Owns a linked program and its uniform locations. A location is -1 where the program has no such
// uniform, and GL ignores a value set there.
struct GlRenderer::Program {
    GLuint id = 0;
    GLint viewProjection = -1;
    GLint capsule = -1;
    GLint lightDirection = -1;
    GLint lightColour = -1;
    GLint ambient = -1;
    GLint eye = -1;
    GLint colour = -1;

    ~Program() {
        if (id != 0) {
            glDeleteProgram(id);
        }
    }

    static std::unique_ptr<Program> Link(const char* vertex, const char* fragment, std::string& error) {
        auto program = std::make_unique<Program>();
        program->id = LinkShaders(vertex, fragment, error);
        if (program->id == 0) {
            return nullptr;
        }
        program->viewProjection = glGetUniformLocation(program->id, "uViewProjection");
        program->capsule = glGetUniformLocation(program->id, "uCapsule");
        program->lightDirection = glGetUniformLocation(program->id, "uLightDirection");
        program->lightColour = glGetUniformLocation(program->id, "uLightColour");
        program->ambient = glGetUniformLocation(program->id, "uAmbient");
        program->eye = glGetUniformLocation(program->id, "uEye");
        program->colour = glGetUniformLocation(program->id, "uColour");
        return program;
    }
};

// A unit mesh with the instance attributes of the shared instance buffer.
struct GlRenderer::Mesh {
    GLuint array = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    bool capsule = false;

    // The instance buffer is shared and belongs to the renderer, so it is not deleted here.
    ~Mesh() {
        glDeleteVertexArrays(1, &array);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }

    struct Vertex {
        float position[3];
        float normal[3];
        float side;
    };

    // Uploads the mesh and records its layout in a vertex array. Indices are unsigned short, so a
    // mesh can address at most 65536 vertices. The instance buffer must already have a name but
    // may still be empty.
    static std::unique_ptr<Mesh> Make(const std::vector<Vertex>& vertexData,
                                      const std::vector<unsigned short>& indexData, GLuint instanceBuffer,
                                      bool capsule) {
        auto mesh = std::make_unique<Mesh>();
        mesh->capsule = capsule;
        mesh->indexCount = static_cast<GLsizei>(indexData.size());
        glGenVertexArrays(1, &mesh->array);
        glBindVertexArray(mesh->array);
        glGenBuffers(1, &mesh->vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh->vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size() * sizeof(Vertex)), vertexData.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, side)));
        glGenBuffers(1, &mesh->indices);
        // The index buffer's binding is stored in the vertex array, so it is bound while the array
        // is and not unbound before it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexData.size() * sizeof(unsigned short)),
                     indexData.data(), GL_STATIC_DRAW);
        // glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the call: the
        // attributes above keep the mesh's own buffer, those below read the shared one.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(DrawInstance));
        // Locations 3 to 6 are the per-instance inputs of InstancedVertex; a change to
        // DrawInstance's fields has to be followed here and there.
        const struct {
            GLuint location;
            GLint size;
            std::size_t offset;
        } attributes[] = {{3, 3, offsetof(DrawInstance, position)},
                          {4, 4, offsetof(DrawInstance, rotation)},
                          {5, 3, offsetof(DrawInstance, scale)},
                          {6, 4, offsetof(DrawInstance, colour)}};
        for (const auto& attribute : attributes) {
            glEnableVertexAttribArray(attribute.location);
            glVertexAttribPointer(attribute.location, attribute.size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(attribute.offset));
            glVertexAttribDivisor(attribute.location, 1);
        }
        glBindVertexArray(0);
        return mesh;
    }

    // Six faces of four corners, 24 vertices and 36 indices; faces share no corners because each
    // needs its own normal. Positions run from -1 to 1, so a scale of 0.5 makes a box 1 wide.
    static std::unique_ptr<Mesh> Box(GLuint instanceBuffer) {
        std::vector<Vertex> vertices;
        std::vector<unsigned short> indices;
        for (int axis = 0; axis < 3; ++axis) {
            for (const float sign : {-1.0f, 1.0f}) {
                const int u = (axis + 1) % 3;
                const int v = (axis + 2) % 3;
                const auto base = static_cast<unsigned short>(vertices.size());
                // The order is the same for both signs, so opposite faces wind opposite ways seen
                // from outside. This relies on DrawScene turning culling off.
                for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                    Vertex vertex{};
                    vertex.position[axis] = sign;
                    vertex.position[u] = a;
                    vertex.position[v] = b;
                    vertex.normal[axis] = sign;
                    vertices.push_back(vertex);
                }
                for (const unsigned short i : {0, 1, 2, 0, 2, 3}) {
                    indices.push_back(static_cast<unsigned short>(base + i));
                }
            }
        }
        return Make(vertices, indices, instanceBuffer, false);
    }

    // A unit sphere cut at its equator; the vertex shader pulls the halves apart.
    static std::unique_ptr<Mesh> Capsule(GLuint instanceBuffer) {
        constexpr int Around = 20;
        constexpr int HalfRings = 6;
        std::vector<Vertex> vertices;
        std::vector<unsigned short> indices;
        // Rows of vertices made, both equators counted: 2 * 6 + 1 + 1 = 14, of 21 vertices each.
        int rings = 0;
        for (int ring = 0; ring <= 2 * HalfRings; ++ring) {
            const float latitude = Pi / 2 - Pi * static_cast<float>(ring) / (2 * HalfRings);
            // The equator twice: once for each half.
            const int copies = ring == HalfRings ? 2 : 1;
            for (int copy = 0; copy < copies; ++copy) {
                // The first equator belongs to the upper half and the second to the lower. The
                // band between them has no height in the unit mesh; the vertex shader stretches it
                // into the capsule's straight wall.
                const float side = ring < HalfRings || (ring == HalfRings && copy == 0) ? 1.0f : -1.0f;
                // The first column is repeated after a full turn (i = 20), so the index loop can
                // use a + 1 without wrapping.
                for (int i = 0; i <= Around; ++i) {
                    const float longitude = 2 * Pi * static_cast<float>(i) / Around;
                    const float y = std::sin(latitude);
                    const float r = std::cos(latitude);
                    Vertex vertex{{r * std::cos(longitude), y, r * std::sin(longitude)},
                                  {r * std::cos(longitude), y, r * std::sin(longitude)},
                                  side};
                    vertices.push_back(vertex);
                }
                ++rings;
            }
        }
        // Joins each row to the next with two triangles per step: ring 0 and i 0 give a = 0 and b
        // = 21, so 0, 21, 1 and 1, 21, 22. At a pole one triangle of each pair has practically no
        // area.
        for (int ring = 0; ring + 1 < rings; ++ring) {
            for (int i = 0; i < Around; ++i) {
                const auto a = static_cast<unsigned short>(ring * (Around + 1) + i);
                const auto b = static_cast<unsigned short>(a + Around + 1);
                for (const unsigned short index :
                     {a, b, static_cast<unsigned short>(a + 1), static_cast<unsigned short>(a + 1), b,
                      static_cast<unsigned short>(b + 1)}) {
                    indices.push_back(index);
                }
            }
        }
        return Make(vertices, indices, instanceBuffer, true);
    }
};

// On failure the half-built renderer is destroyed here, which works because GL ignores the
// deletion of name 0.
GlRenderer::CreateResult GlRenderer::Create() {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    std::string error;
    if (!renderer->Build(error)) {
        return {nullptr, error};
    }
    return {std::move(renderer), {}};
}

// Each program is linked only if the one before it was, so error holds the first failure and
// testing the last pointer covers all four.
bool GlRenderer::Build(std::string& error) {
    _lit = Program::Link(InstancedVertex, LitFragment, error);
    _glow = _lit ? Program::Link(InstancedVertex, GlowFragment, error) : nullptr;
    _shadow = _glow ? Program::Link(ShadowVertex, ShadowFragment, error) : nullptr;
    _overlay = _shadow ? Program::Link(OverlayVertex, OverlayFragment, error) : nullptr;
    if (!_overlay) {
        return false;
    }
    glGenBuffers(1, &_instanceBuffer);
    // DrawScene follows the pointer of every DrawShape below Count without a check, so a new shape
    // needs its mesh made here.
    _meshes[static_cast<int>(DrawShape::Box)] = Mesh::Box(_instanceBuffer);
    _meshes[static_cast<int>(DrawShape::Capsule)] = Mesh::Capsule(_instanceBuffer);

    // The shadow quad: corners of a square of half size 1, and one shadow per instance.
    glGenVertexArrays(1, &_quadArray);
    glBindVertexArray(_quadArray);
    glGenBuffers(1, &_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &_shadowBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowBuffer);
    glEnableVertexAttribArray(1);
    // Reads four floats from centre on, and the shader takes the fourth as the radius: it must
    // directly follow the centre in DrawShadow.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DrawShadow),
                          reinterpret_cast<void*>(offsetof(DrawShadow, centre)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(DrawShadow),
                          reinterpret_cast<void*>(offsetof(DrawShadow, darkness)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    // The core profile wants a vertex array bound for a draw, even for the overlay, which has no
    // attributes.
    glGenVertexArrays(1, &_emptyArray);
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colour);
    glGenRenderbuffers(1, &_depth);
    // GL keeps an error until it is asked for, so this one check covers the calls above.
    if (glGetError() != GL_NO_ERROR) {
        error = "the renderer's buffers could not be made";
        return false;
    }
    return true;
}

// The programs are deleted after this body, when the unique_ptr members are destroyed, so the
// context must stay current until the whole object is gone.
GlRenderer::~GlRenderer() {
    for (auto& mesh : _meshes) {
        mesh.reset();
    }
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_shadowBuffer);
    glDeleteBuffers(1, &_quadBuffer);
    glDeleteVertexArrays(1, &_quadArray);
    glDeleteVertexArrays(1, &_emptyArray);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_colour);
    glDeleteRenderbuffers(1, &_depth);
}

// Does nothing while the size stays the same. The first call goes through, because DrawScene
// passes at least 1 by 1 and the members start at 0.
void GlRenderer::ResizeTarget(int width, int height) {
    if (width == _width && height == _height) {
        return;
    }
    _width = width;
    _height = height;
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
}

void GlRenderer::DrawInstances(const Mesh& mesh, const std::vector<DrawInstance>& instances) {
    if (instances.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // New storage on each call, so data that an earlier draw may still be reading is left alone.
    // The buffer's name does not change, which keeps the meshes' attribute pointers valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance)), instances.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(mesh.array);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++_drawCalls;
}

void GlRenderer::Draw(const DrawList& list, int width, int height) {
    DrawScene(list, width, height);
    CopyToWindow();
}

void GlRenderer::DrawScene(const DrawList& list, int width, int height) {
    // A minimised window can be 0 high; this keeps the aspect ratio's division finite and gives
    // the target a size.
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    _drawCalls = 0;
    ResizeTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Box faces do not all wind the same way, and glows show their far walls too.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    const DrawMatrix viewProjection =
        ViewProjection(list.camera, static_cast<float>(width) / static_cast<float>(height));
    const Vector3& eye = list.camera.position;

    glUseProgram(_lit->id);
    glUniformMatrix4fv(_lit->viewProjection, 1, GL_FALSE, viewProjection.data());
    glUniform3f(_lit->lightDirection, list.light.direction.x, list.light.direction.y, list.light.direction.z);
    glUniform3f(_lit->lightColour, list.light.colour.r, list.light.colour.g, list.light.colour.b);
    glUniform3f(_lit->ambient, list.light.ambient.r, list.light.ambient.g, list.light.ambient.b);
    glUniform3f(_lit->eye, eye.x, eye.y, eye.z);
    for (int shape = 0; shape < static_cast<int>(DrawShape::Count); ++shape) {
        glUniform1i(_lit->capsule, _meshes[shape]->capsule ? 1 : 0);
        DrawInstances(*_meshes[shape], list.Of(DrawMaterial::Lit, static_cast<DrawShape>(shape)));
    }

    // Shadows and glows lie over what is drawn: blended, testing depth but not writing it.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!list.shadows.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_shadow->id);
        glUniformMatrix4fv(_shadow->viewProjection, 1, GL_FALSE, viewProjection.data());
        glBindBuffer(GL_ARRAY_BUFFER, _shadowBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.shadows.size() * sizeof(DrawShadow)),
                     list.shadows.data(), GL_STREAM_DRAW);
        glBindVertexArray(_quadArray);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.shadows.size()));
        ++_drawCalls;
    }
    // Adds the glow to what is there. The sum is the same in any order, so glows need no sorting
    // by distance.
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(_glow->id);
    glUniformMatrix4fv(_glow->viewProjection, 1, GL_FALSE, viewProjection.data());
    glUniform3f(_glow->eye, eye.x, eye.y, eye.z);
    for (int shape = 0; shape < static_cast<int>(DrawShape::Count); ++shape) {
        glUniform1i(_glow->capsule, _meshes[shape]->capsule ? 1 : 0);
        DrawInstances(*_meshes[shape], list.Of(DrawMaterial::Glow, static_cast<DrawShape>(shape)));
    }
    if (list.overlay.a > 0) {
        // The overlay's triangle sits at one fixed depth, so with the test on, nearer shapes would
        // show through it.
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_overlay->id);
        glUniform4f(_overlay->colour, list.overlay.r, list.overlay.g, list.overlay.b, list.overlay.a);
        glBindVertexArray(_emptyArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_drawCalls;
    }
    // glClear obeys the depth mask, and the next DrawScene clears before it sets the mask: left
    // off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Copies the same rectangle on both sides, one pixel to one. Afterwards the window's framebuffer
// is bound, so further drawing goes to the window and not to the target.
void GlRenderer::CopyToWindow() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Finish() {
    glFinish();
}

// Gives width * height * 4 bytes, or an empty vector and sizes of 0 before the first DrawScene.
// The window is read from its back buffer, which holds the frame until it is presented.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height, bool window) const {
    width = _width;
    height = _height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (pixels.empty()) {
        return pixels;
    }
    // The binding comes first, because glReadBuffer changes the framebuffer that is bound for
    // reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window ? 0 : _framebuffer);
    glReadBuffer(window ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    const auto rows = static_cast<std::size_t>(height);
    // Swaps rows from both ends towards the middle: of 5 rows, 0 with 4 and 1 with 3, while row 2
    // stays.
    for (std::size_t y = 0; y < rows / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((rows - 1 - y) * row));
    }
    return pixels;
}

} // namespace Korvo3D
